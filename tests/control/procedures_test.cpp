// The control procedures as compiled code calls them: through their stubs,
// with their operands in the parameter block.
#include "control/control.h"

#include "control/control_fixture.h"

namespace control::testing {
namespace {

TEST_F(ControlTest, DefpidregRecordsBothCellsAndSetsMinusOne) {
    int opened = 0;
    control.lifecycle.initialisation.open_store = [&] { ++opened; };
    call("Returncode");
    EXPECT_EQ(m.cpu().ax(), 0);
    // Highest first: line cell (segment, offset), PID register, leading word.
    call("_defpidreg", {kProgSeg, kLineCell, kProgSeg, kPidRegister, 0});
    EXPECT_EQ(control.program.pid_register(), (platform::FarPtr{kPidRegister, kProgSeg}));
    EXPECT_EQ(control.program.line_cell(), (platform::FarPtr{kLineCell, kProgSeg}));
    EXPECT_EQ(opened, 1);
    call("Returncode");
    EXPECT_EQ(m.cpu().ax(), 0xFFFF);
}

TEST_F(ControlTest, SaerrorTakesTheMessageFromItsBlock) {
    register_program(21);
    const char msg[] = "Type mismatch";
    for (uint16_t i = 0; i < sizeof msg; ++i) m.memory().write8(kProgSeg, uint16_t(0x400 + i), msg[i]);
    EXPECT_THROW(call("_saerror", {kProgSeg, 0x400}), ProcessEnded);
    EXPECT_NE(handles.all(2).find("\t Type mismatch\r\nline 21\r\n"), std::string::npos);
}

TEST_F(ControlTest, AbortAtLine7) {
    register_program(7);
    EXPECT_THROW(call("_abort", {0}), ProcessEnded);
    EXPECT_EQ(handles.all(2),
              "\r\nBrindle Run time library error:\r\n\t abort called\r\nline 7\r\n(null) 0\r\n");
    EXPECT_EQ(control.program.return_code(), 7);
}

}  // namespace
}  // namespace control::testing
