// The mouse procedures against the PC's driver, its pointing device moved
// and pressed from C++.
#include <gtest/gtest.h>

#include "platform/bios/mouse.h"
#include "support/procedure_call.h"
#include "support/scratch_runtime.h"

namespace devices::testing {
namespace {

using platform::cpu::AX;
using platform::cpu::BX;
using platform::cpu::CX;
using platform::cpu::DX;
using platform::cpu::SI;

// Calls the mouse procedures by name on the runtime's machine and compares their results with the
// mouse device behind its BIOS. A test moves or presses the device through mouse(), runs a
// procedure through call(), then checks the result word, the cursor's visibility or the registers.
class MouseTest : public ::testing::Test {
protected:
    // The path ends in the running test's name, so no two tests of this fixture share one.
    MouseTest()
        : scratch(std::filesystem::current_path() / "mouse-scratch" /
                      ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                  "brindle", 0x100, 0x0F00) {}

    // The procedure with its ten-byte linkage area and a result word above
    // it; the result.
    uint16_t call(const char* name) {
        platform::Machine& m = scratch.rt->machine();
        auto& cpu = m.cpu();
        const uint16_t sp = cpu.sp();
        // Twelve bytes: the result word at sp - 2 and the ten-byte linkage area below it, from sp
        // - 12 to sp - 3.
        cpu.set(platform::cpu::SP, uint16_t(sp - 12));
        // A marker, so that a procedure which stores no result returns 0xDEAD and not a leftover
        // that might look right.
        m.memory().write16(cpu.ss(), uint16_t(sp - 2), 0xDEAD);
        test_support::call_stub(m, scratch.rt->procedures().entry(name));
        const uint16_t result = m.memory().read16(cpu.ss(), uint16_t(sp - 2));
        // Puts SP back where it was, so that repeated calls start from the same stack.
        cpu.set(platform::cpu::SP, sp);
        return result;
    }
    platform::bios::Mouse& mouse() { return scratch.rt->pc().bios().mouse(); }

    test_support::ScratchRuntime scratch;
};

TEST_F(MouseTest, PresenceResetsTheDriverAndHidesItsCursor) {
    // Away from the centre first; otherwise 320 below would not prove that a reset took place.
    mouse().move_to(10, 20);
    EXPECT_EQ(call("_mousepres"), 1);
    EXPECT_FALSE(mouse().visible());
    EXPECT_EQ(call("_mousex"), 320);  // back at the centre
    call("_mouseshow");
    EXPECT_TRUE(mouse().visible());
    call("_mousehide");
    EXPECT_FALSE(mouse().visible());
}

TEST_F(MouseTest, PositionAndButtonsAsTheDriverHasThem) {
    call("_mousepres");
    mouse().move_to(100, 50);
    // The buttons are bits: left and right together read as 3. Setting the middle one later
    // replaces them, giving 4 and not 7.
    mouse().set_buttons(platform::bios::kMouseLeft | platform::bios::kMouseRight);
    EXPECT_EQ(call("_mousex"), 100);
    EXPECT_EQ(call("_mousey"), 50);
    EXPECT_EQ(call("_mousebut"), 3);
    mouse().set_buttons(platform::bios::kMouseMiddle);
    EXPECT_EQ(call("_mousebut"), 4);
}

TEST_F(MouseTest, ShowAndHideChangeOnlyAxOfTheCallersRegisters) {
    auto& cpu = scratch.rt->machine().cpu();
    for (const char* name : {"_mouseshow", "_mousehide"}) {
        // Four different values, so that exchanged registers are noticed as well as lost ones.
        cpu.set(BX, 0x1111), cpu.set(CX, 0x2222), cpu.set(DX, 0x3333), cpu.set(SI, 0x4444);
        call(name);
        EXPECT_EQ(cpu.bx(), 0x1111) << name;
        EXPECT_EQ(cpu.cx(), 0x2222) << name;
        EXPECT_EQ(cpu.dx(), 0x3333) << name;
        EXPECT_EQ(cpu.si(), 0x4444) << name;
    }
}

}  // namespace
}  // namespace devices::testing
