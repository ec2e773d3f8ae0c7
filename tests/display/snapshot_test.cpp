// Snapshots of a graphics test program and of the graphics example on both
// adapters, pixel for pixel against the pictures kept in
// tests/display/pictures/ and examples/graphics/ (made by this system and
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

TEST(Snapshot, ExampleOnBothAdapters) {
    test_support::Scratch s;
    std::filesystem::copy_file(std::string(BRINDLE_SOURCE) + "/examples/graphics/7layer.sys", s.dir() / "7layer.sys",
                               std::filesystem::copy_options::overwrite_existing);
    for (const Adapter& adapter : kAdapters) {
        const auto got = snapshot(s, adapter, std::string(BRINDLE_EXAMPLES) + "/graphics/tb.exe");
        const auto want = platform::video::read_png(std::string(BRINDLE_SOURCE) + "/examples/graphics/graphics-" +
                                                    adapter.name + ".png");
        ASSERT_GT(want.width, 0);
        EXPECT_TRUE(same_picture(got, want)) << adapter.name << "; the snapshot is in " << s.dir();
    }
}

}  // namespace
}  // namespace display::testing
