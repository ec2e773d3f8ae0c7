// The BRINDLE_... settings as the host reads them from the environment.
#include "host/settings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace host {
namespace {

TEST(Settings, UnsetSettingsKeepTheirDefaults) {
    // Variables without the BRINDLE_ prefix are passed over, and an unset path or file setting
    // stays an empty string.
    const Settings s = read_settings({"PATH=/bin", "HOME=/root"});
    EXPECT_EQ(s.pc.drive_c, "");
    EXPECT_EQ(s.pc.memory_kib, 640u);
    EXPECT_FALSE(s.pc.terminal.off);
    EXPECT_EQ(s.pc.display, platform::video::Display::Terminal);
    EXPECT_EQ(s.pc.screenshot, "");
    EXPECT_EQ(s.pc.aux_file, "");
    EXPECT_EQ(s.pc.printer_file, "");
}

TEST(Settings, EachSettingReachesTheConfiguration) {
    // 64 is the smallest memory size taken. BRINDLE_DRIVE is the beginning of a real setting's
    // name, so it must neither be refused nor change drive_c.
    const Settings s = read_settings({"BRINDLE_DRIVE_C=/srv/c", "BRINDLE_MEMORY_KIB=64",
                                      "BRINDLE_TERMINAL=off", "BRINDLE_SCREENSHOT=shot.png",
                                      "BRINDLE_DISPLAY=window",
                                      "BRINDLE_AUX=aux.log", "BRINDLE_PRN=/tmp/prn.log",
                                      "BRINDLE_DRIVE=not-a-setting"});
    EXPECT_EQ(s.pc.drive_c, "/srv/c");
    EXPECT_EQ(s.pc.memory_kib, 64u);
    EXPECT_TRUE(s.pc.terminal.off);
    EXPECT_EQ(s.pc.screenshot, "shot.png");
    EXPECT_EQ(s.pc.aux_file, "aux.log");
    EXPECT_EQ(s.pc.printer_file, "/tmp/prn.log");
}

TEST(Settings, MemoryOutsideItsRangeIsRefusedByName) {
    // 63 and 641 lie just outside the range. " 64" would be in range if the space were skipped, so
    // it is refused for its form: the value must be digits from its first character.
    for (const char* value : {"63", "641", "12x", "-1", " 64"}) {
        try {
            read_settings({std::string("BRINDLE_MEMORY_KIB=") + value});
            // Reached only when nothing was thrown; the loop still goes on to the remaining
            // values.
            ADD_FAILURE() << value << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("BRINDLE_MEMORY_KIB"), std::string::npos) << value;
        }
    }
    // The upper bound itself is accepted.
    EXPECT_EQ(read_settings({"BRINDLE_MEMORY_KIB=640"}).pc.memory_kib, 640u);
}

TEST(Settings, EnvironmentValueMatchesTheWholeName) {
    // PATHS comes first so that a match on the leading letters alone would stop at the wrong
    // entry. A variable set to nothing and one that is absent both give "", so a caller can't tell
    // them apart.
    const std::vector<std::string> env = {"PATHS=x", "PATH=/usr/bin:/bin", "EMPTY="};
    EXPECT_EQ(environment_value(env, "PATH"), "/usr/bin:/bin");
    EXPECT_EQ(environment_value(env, "EMPTY"), "");
    EXPECT_EQ(environment_value(env, "NONE"), "");
}

}  // namespace
}  // namespace host
