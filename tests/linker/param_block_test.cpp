// The parameter block accessor counts from the first byte above the far
// return address and reads and writes the caller's stack.
#include "linker/param_block.h"

#include "linker/emulated_text.h"
#include "linker/linker_fixture.h"

namespace linker::testing {
namespace {

TEST_F(LinkerTest, ParamBlockStartsAboveTheReturnAddress) {
    auto& cpu = m.cpu();
    cpu.push16(0xBEEF);  // offset 4..5: an operand
    cpu.push16(0x1234);  // offset 2..3
    cpu.push16(0x0007);  // offset 0..1: leading word
    cpu.push16(kCodeSeg);
    cpu.push16(0x0042);  // far return address
    ParamBlock block(m);
    EXPECT_EQ(block.word(0), 7);
    EXPECT_EQ(block.far(2), (platform::FarPtr{0x1234, 0xBEEF}));
    EXPECT_EQ(block.address(2), (platform::FarPtr{uint16_t(cpu.sp() + 6), kStackSeg}));
    block.set_word(4, 0xFFFF);
    EXPECT_EQ(block.integer(4), -1);
    EXPECT_EQ(m.memory().read16(kStackSeg, uint16_t(cpu.sp() + 8)), 0xFFFF);
    const uint8_t pid[4] = {1, 2, 3, 4};
    block.write(0, pid, 4);
    uint8_t back[4];
    block.read(0, back, 4);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 4), std::vector<uint8_t>(pid, pid + 4));
}

TEST_F(LinkerTest, TextIsReadToItsZeroWithinTheSegment) {
    bytes(0x3000, 0xFFFE, {'a', 'b'});
    bytes(0x3000, 0x0000, {'c', 0});
    EXPECT_EQ(read_text(m.memory(), {0xFFFE, 0x3000}), "abc");
    EXPECT_EQ(read_text(m.memory(), {0xFFFE, 0x3000}, 2), "ab");
}

}  // namespace
}  // namespace linker::testing
