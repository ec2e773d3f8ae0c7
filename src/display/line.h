// A straight line from (x1, y1) to (x2, y2), both end points included, as
// the sequence of pixels handed to a plot routine: the Bresenham steps
// below, in their order. No coordinate is clipped; every pixel goes to
// `plot`, which decides what lies on its screen. Arithmetic is in 32 bits,
// so lines spanning the whole 16-bit range neither overflow nor stop early;
// the coordinates handed on are 16-bit again.
#pragma once

#include <cstdint>
#include <utility>

namespace display {

template <typename Plot>
void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Plot&& plot) {
    auto put = [&](int32_t x, int32_t y) { plot(int16_t(x), int16_t(y)); };
    // 1. A vertical line drawn upwards; one drawn downwards takes the
    //    general path, which plots the same pixels.
    if (x1 == x2 && y1 > y2) {
        for (int32_t y = y2; y <= y1; ++y) put(x1, y);
        return;
    }
    // 2. Left to right.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // 3. Horizontal lines and single points.
    const int32_t step = y2 > y1 ? 1 : -1;
    if (y1 == y2) {
        for (int32_t x = x1; x <= x2; ++x) put(x, y1);
        return;
    }
    // 4, 5. A steep line runs along y: the axes change roles.
    int32_t dx = x2 - x1;
    int32_t dy = y2 > y1 ? y2 - y1 : y1 - y2;
    const bool steep = dy > dx;
    if (steep) {
        std::swap(dx, dy);
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    // 6. The error term and its two increments.
    int32_t e = 2 * dy - dx;
    const int32_t inc_e = 2 * dy;
    const int32_t inc_ne = 2 * (dy - dx);
    // 7.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // 8, 9.
    int32_t y = y1;
    auto point = [&](int32_t x) { steep ? put(y, x) : put(x, y); };
    point(x1);
    for (int32_t x = x1 + 1; x <= x2; ++x) {
        if (e >= 0) {
            y += step;
            e += inc_ne;
        } else {
            e += inc_e;
        }
        point(x);
    }
}

}  // namespace display
