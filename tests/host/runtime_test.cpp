// The runtime in this process: where the resident segments come from and
// what they hold before the compiler runs.
#include "host/runtime.h"

#include <gtest/gtest.h>

#include "linker/emulated_text.h"
#include "platform/dos/layout.h"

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
