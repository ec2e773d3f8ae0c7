// Snapshots of a graphics test program on both adapters, pixel for pixel
// against the pictures kept in tests/display/pictures/ (made by this system and
// looked over whenever a program changes; the unit tests check the lines,
// glyphs and raster operations that make them up). A failing run leaves
// its snapshot in the scratch folder.
#include <gtest/gtest.h>

#include "snapshot_run.h"

namespace display::testing {
namespace {

TEST(Snapshot, GraphicsProgramOnBothAdapters) {
    test_support::Scratch s;
    for (const Adapter& adapter : kAdapters) {
        const auto got = snapshot(s, adapter, std::string(BRINDLE_PROGRAMS) + "/scr_graphics.com");
        const auto want = platform::video::read_png(std::string(BRINDLE_SOURCE) +
                                                    "/tests/display/pictures/scr_graphics_" + adapter.name + ".png");
        ASSERT_GT(want.width, 0);
        EXPECT_TRUE(same_picture(got, want)) << adapter.name << "; the snapshot is in " << s.dir();
    }
}

}  // namespace
}  // namespace display::testing
