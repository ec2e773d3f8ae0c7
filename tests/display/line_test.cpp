// Lines pixel for pixel: the points handed to the plot routine, in order.
#include "display/line.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace display::testing {
namespace {

using Points = std::vector<std::pair<int, int>>;

// Draws lines with a plot routine that records its points instead of lighting pixels. One test
// compares short lines with exact lists, one sweeps all directions for length, ends and gaps, and
// one goes to the limits of int16_t, where it counts points instead of storing them.
Points plotted(int x1, int y1, int x2, int y2) {
    Points p;
    draw_line(x1, y1, x2, y2, [&](int16_t x, int16_t y) { p.emplace_back(x, y); });
    return p;
}

// Points come in rising order of the main axis, whichever end is given first, so (5,2)-(0,0) has
// the same list as its reverse. Each takes the nearest pixel across: at x = 2 the line to (5,2) is
// at height 0.8, so y is 1.
TEST(Line, PlotsTheBresenhamPixelsOfEachDirection) {
    struct Case {
        int x1, y1, x2, y2;
        Points want;
    } cases[] = {
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {5, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {0, 5, 5, 0, {{0, 5}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}}},
        {5, 7, 5, 2, {{5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}}},  // vertical, upwards
        {5, 2, 5, 7, {{5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}}},  // downwards
        {3, 3, 3, 3, {{3, 3}}},                                          // once
        {4, 1, 1, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},                  // horizontal, leftwards
        {0, 5, 2, 0, {{2, 0}, {2, 1}, {1, 2}, {1, 3}, {0, 4}, {0, 5}}},  // steep, rising
    };
    for (const Case& c : cases)
        EXPECT_EQ(plotted(c.x1, c.y1, c.x2, c.y2), c.want) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
}

TEST(Line, EveryLineIsConnectedAndEndsAtBothPoints) {
    // Each step moves one pixel along the main axis and at most one across.
    for (int x2 = -9; x2 <= 9; ++x2)
        for (int y2 = -9; y2 <= 9; ++y2) {
            const Points p = plotted(0, 0, x2, y2);
            // To (-9, 4) there are 10 points. Stopping on a wrong count also keeps front() and
            // back() off an empty list.
            ASSERT_EQ(p.size(), size_t(std::max(std::abs(x2), std::abs(y2)) + 1)) << x2 << "," << y2;
            const Points ends = {p.front(), p.back()};
            // Either order is right, as a line may be drawn from its second point.
            const bool forwards = ends == Points{{0, 0}, {x2, y2}}, backwards = ends == Points{{x2, y2}, {0, 0}};
            EXPECT_TRUE(forwards || backwards) << x2 << "," << y2;
            // With the count and ends already fixed, steps of at most one pixel leave no room for
            // a pause or a turn back on the main axis.
            for (size_t i = 1; i < p.size(); ++i) {
                EXPECT_LE(std::abs(p[i].first - p[i - 1].first), 1);
                EXPECT_LE(std::abs(p[i].second - p[i - 1].second), 1);
            }
        }
}

// The ends are 65535 apart, more than int16_t holds, and a 16-bit coordinate stepped past 32767
// would wrap.
TEST(Line, SpansTheWhole16BitRangeWithoutOverflow) {
    int count = 0;
    std::pair<int, int> last;
    draw_line(-32768, 0, 32767, 0, [&](int16_t x, int16_t y) {
        ++count;
        last = {x, y};
    });
    EXPECT_EQ(count, 65536);
    EXPECT_EQ(last, std::make_pair(32767, 0));
    count = 0;
    // The diagonal makes both differences 65535 at once.
    draw_line(-32768, -32768, 32767, 32767, [&](int16_t, int16_t) { ++count; });
    EXPECT_EQ(count, 65536);
}

}  // namespace
}  // namespace display::testing
