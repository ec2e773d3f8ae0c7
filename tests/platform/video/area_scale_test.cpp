// Scaling by area averaging: uniform areas keep their colour, partial
// pixels count by the part inside, and the picture's mean survives.
#include <gtest/gtest.h>

#include <random>

#include "platform/video/area_scale.h"

namespace platform::video {
namespace {

Image filled(int w, int h, Rgb8 c) {
    Image img(w, h);
    for (Rgb8& p : img.pixels) p = c;
    return img;
}

TEST(AreaScale, UniformPicturesKeepTheirExactColourAtAnySize) {
    const Rgb8 c{170, 85, 255};
    struct Case { int w, h, to_w, to_h; };
    for (const Case& k : {Case{640, 350, 67, 50}, Case{720, 348, 133, 100}, Case{3, 2, 7, 5}, Case{320, 200, 320, 200}}) {
        const Image out = scale_by_area(filled(k.w, k.h, c), k.to_w, k.to_h);
        ASSERT_EQ(out.width, k.to_w);
        ASSERT_EQ(out.height, k.to_h);
        for (const Rgb8& p : out.pixels) ASSERT_EQ(p, c) << k.w << "x" << k.h << " to " << k.to_w << "x" << k.to_h;
    }
}

TEST(AreaScale, APixelCountsByThePartOfItInside) {
    // Three pixels into two: the middle one is split between them.
    Image in(3, 1);
    in.at(0, 0) = {0, 0, 0};
    in.at(1, 0) = {90, 90, 90};
    in.at(2, 0) = {255, 255, 255};
    const Image out = scale_by_area(in, 2, 1);
    EXPECT_EQ(out.at(0, 0), (Rgb8{30, 30, 30}));     // (0 + 90 / 2) / 1.5
    EXPECT_EQ(out.at(1, 0), (Rgb8{200, 200, 200}));  // (90 / 2 + 255) / 1.5
    // Halving in both directions averages each 2x2 square.
    Image square(2, 2);
    square.at(0, 0) = {255, 0, 0}, square.at(1, 0) = {0, 255, 0};
    square.at(0, 1) = {0, 0, 255}, square.at(1, 1) = {1, 1, 1};
    EXPECT_EQ(scale_by_area(square, 1, 1).at(0, 0), (Rgb8{64, 64, 64}));
}

TEST(AreaScale, TheMeanColourSurvivesShrinking) {
    Image in(640, 350);
    std::mt19937 random(7);
    for (Rgb8& p : in.pixels) p = {uint8_t(random()), uint8_t(random()), uint8_t(random())};
    const Image out = scale_by_area(in, 67, 50);
    auto mean_red = [](const Image& img) {
        double sum = 0;
        for (const Rgb8& p : img.pixels) sum += p.r;
        return sum / double(img.pixels.size());
    };
    EXPECT_NEAR(mean_red(out), mean_red(in), 0.5);
}

}  // namespace
}  // namespace platform::video
