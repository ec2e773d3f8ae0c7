// A graphics program run by brindle on each adapter with a PNG snapshot of
// the screen at its end, and the comparison of the snapshot with the
// picture kept beside the tests. Standard output is a pipe, so what the
// program writes reaches the emulated screen as it would on a console.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/video/png.h"
#include "support/brindle_run.h"

namespace display::testing {

struct Adapter {
    const char* name;    // in the pictures' file names
    const char* binary;  // the build of brindle with that adapter
};
inline constexpr Adapter kAdapters[] = {{"vga", "brindle"}, {"hercules", "brindle-hercules"}};

// Runs `compiler` (a folder's tb.exe) on the adapter; the snapshot.
inline platform::video::Image snapshot(test_support::Scratch& s, const Adapter& adapter,
                                       const std::filesystem::path& compiler) {
    std::filesystem::copy_file(compiler, s.dir() / "tb.exe", std::filesystem::copy_options::overwrite_existing);
    const std::string png = (s.dir() / (std::string(adapter.name) + ".png")).string();
    s.use_binary(adapter.binary);
    s.output_to_pipe();
    s.set("BRINDLE_SCREENSHOT", png);
    s.set("BRINDLE_TERMINAL", "off");
    const test_support::Outcome o = s.run();
    EXPECT_EQ(o.exit_code, 255) << o.err;
    EXPECT_EQ(o.err, "");
    return platform::video::read_png(png);
}

// The same size and every pixel the same; the first pixel that differs.
inline ::testing::AssertionResult same_picture(const platform::video::Image& got,
                                               const platform::video::Image& want) {
    if (got.width != want.width || got.height != want.height)
        return ::testing::AssertionFailure() << "the snapshot is " << got.width << "x" << got.height
                                             << ", the picture " << want.width << "x" << want.height;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if (!(got.at(x, y) == want.at(x, y)))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
    return ::testing::AssertionSuccess();
}

}  // namespace display::testing
