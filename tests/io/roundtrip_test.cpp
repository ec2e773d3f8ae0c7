// A persistence round trip in 8086 code (tests/programs/io_roundtrip.asm):
// one run of brindle makes the objects and writes the outer vector's PID to
// a file; a second run reads the PID back and finds every value again in
// the store.
#include <gtest/gtest.h>

#include <filesystem>

#include "io/io_run.h"

namespace io::testing {
namespace {

TEST(RoundTrip, SecondRunReadsTheObjectsOfTheFirstBack) {
    IoScratch s;
    const auto tb = s.install_compiler("io_roundtrip");
    const std::string values = "persistent objects live on \r\r\n3.250000 -0.500000 333333.333333 \r\r\n";

    const Outcome first = s.run({"write"});
    ASSERT_EQ(first.err, "");
    EXPECT_EQ(first.out, startup_line(tb) + values);
    EXPECT_EQ(first.exit_code, 255);
    ASSERT_EQ(s.get("roundtrip.pid").size(), 16u);

    const Outcome second = s.run({"read"});
    ASSERT_EQ(second.err, "");
    EXPECT_EQ(second.out, startup_line(tb) + values);
    EXPECT_EQ(second.exit_code, 255);

    // The objects stay in the store: a third run finds them as well.
    EXPECT_EQ(s.run({"read"}).out, startup_line(tb) + values);
}

TEST(RoundTrip, ReadBeforeWriteSaysSo) {
    IoScratch s;
    const auto tb = s.install_compiler("io_roundtrip");
    const Outcome o = s.run({"read"});
    EXPECT_EQ(o.out, startup_line(tb) + "no roundtrip.pid: run brindle write first\r\r\n");
}

}  // namespace
}  // namespace io::testing
