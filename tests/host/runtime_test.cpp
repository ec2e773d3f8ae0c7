// The runtime in this process: where the resident segments come from and
// what they hold before the compiler runs.
#include "host/runtime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "linker/emulated_text.h"
#include "platform/dos/layout.h"
#include "support/brindle_run.h"

namespace host {
namespace {

Invocation invocation() {
    Invocation inv;
    inv.arguments = {"/opt/bin/brindle", "prog.b"};
    inv.environment = {"PATH=/nowhere"};
    inv.current_folder = std::filesystem::current_path();
    return inv;
}

TEST(Runtime, ResidentSegmentsBelongToTheHostProcess) {
    Runtime rt(Settings{}, invocation());
    const auto& mem = rt.machine().memory();
    for (uint16_t seg :
         {rt.segments().trap, rt.segments().stubs, rt.segments().data, rt.segments().save_area}) {
        const uint16_t mcb = uint16_t(seg - 1);
        EXPECT_EQ(mem.read16(mcb, platform::dos::mcb::kOwner), rt.host_psp()) << std::hex << seg;
    }
    EXPECT_EQ(rt.dos().current_psp(), rt.host_psp());
}

TEST(Runtime, ArgumentsAndTableAreInTheDataSegment) {
    Runtime rt(Settings{}, invocation());
    const auto& mem = rt.machine().memory();
    EXPECT_EQ(rt.arguments().count(), 2);
    EXPECT_EQ(rt.arguments().vector(), (platform::FarPtr{0x0960, rt.segments().data}));
    EXPECT_EQ(linker::read_text(mem, mem.read_far(rt.segments().data, 0x0964)), "prog.b");
    EXPECT_EQ(linker::read_text(mem, {0, rt.segments().data}), "_ARGC");
    EXPECT_EQ(rt.procedures().table(), (platform::FarPtr{0, rt.segments().data}));
}

TEST(Runtime, VectorIsSetOnlyOnceTheCompilerIsFound) {
    Runtime rt(Settings{}, invocation());
    const platform::FarPtr before = rt.machine().vector(0x18);
    EXPECT_NE(before, rt.link_trap().handler());
    EXPECT_EQ(rt.run(), 1);  // no tb.exe here or on PATH
    EXPECT_EQ(rt.machine().vector(0x18), before);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// A script that runs programs in a row: 100 runs of the notebook back to
// back on one store, each adding a note (new objects) to what the earlier
// runs stored. Runs that begin within one clock tick seed their PIDs alike;
// none may give a new object the name of a stored one, so every note of
// every run is still there at the end.
TEST(Runs, HundredRunsBackToBackKeepEveryObject) {
    test_support::Scratch s;
    for (const char* file : {"notes.b", "7layer.sys"})
        std::filesystem::copy_file(std::filesystem::path(BRINDLE_SOURCE) / "examples" / file, s.dir() / file,
                                   std::filesystem::copy_options::overwrite_existing);
    s.set("BRINDLE_NEWLINE", "linux");
    constexpr int kRuns = 100;
    for (int run = 1; run <= kRuns; ++run) {
        const test_support::Outcome o = s.run({"notes.b", "add", "note" + std::to_string(run)});
        ASSERT_EQ(o.exit_code, 255) << "run " << run << ": " << o.err;
    }
    const test_support::Outcome o = s.run({"notes.b", "list"});
    ASSERT_EQ(o.exit_code, 255) << o.err;
    for (int run = 1; run <= kRuns; ++run) {
        char line[32];
        std::snprintf(line, sizeof line, "%3d. note%d\n", run, run);
        EXPECT_NE(o.out.find(line), std::string::npos) << line << o.out;
    }
}

}  // namespace
}  // namespace host
