// The structure procedures through their stubs and parameter blocks.
#include "objects/program_fixture.h"

namespace {

using test_support::ProcessEnded;
using test_support::ProgramTest;

// Calls the structure procedures as a compiled program would, with parameters pushed on the
// emulated stack and results read from registers or stack slots. The constructor registers the
// program first, so the store is open and errors can report a line. Tests usually begin with
// formstruct(), which leaves a descriptor in program memory and the new PID on the stack; later
// calls use both. The caller removes each parameter block, so every offset from SP depends on the
// pops before it.
class StructuresTest : public ProgramTest {
protected:
    StructuresTest() { defpidreg(); }
    // The descriptor at prog:0100 as formstruct() left it.
    uint32_t descriptor() const { return platform::linear(kProgSeg, 0x0100); }
    uint16_t ax() { return m.cpu().get(platform::cpu::AX); }
    // A far result comes back with its offset in AX and its segment in DX.
    platform::FarPtr dx_ax() {
        return {m.cpu().get(platform::cpu::AX), m.cpu().get(platform::cpu::DX)};
    }
};

// The size is 16, 8 and 4 times the three counts: 3, 0, 1 gives 48 + 4 = 52. The object has PIDs
// only if the 16-byte count is not zero. Its first 16 bytes are the descriptor and the rest is
// zero.
TEST_F(StructuresTest, FormstructSizesFlagsAndDescriptorCopy) {
    struct Case {
        int8_t c16, c8, c4;
        uint16_t size;
        uint8_t flags;
    } cases[] = {{1, 1, 1, 28, store::kFlagHaspids},
                 {3, 0, 1, 52, store::kFlagHaspids},
                 {1, 0, 0, 16, store::kFlagHaspids},
                 {0, 2, 1, 20, 0}};
    for (const Case& c : cases) {
        store::Pid p = formstruct(c.c16, c.c8, c.c4);
        EXPECT_EQ(heap.objsize(p), c.size);
        EXPECT_EQ(heap.attribute(p), 0x18);
        EXPECT_EQ(heap.flags(p), c.flags);
        uint8_t bytes[64];
        heap.read_host(p, 0, bytes, c.size);
        uint8_t want[16];
        m.memory().read_block(descriptor(), want, 16);
        EXPECT_EQ(std::memcmp(bytes, want, 16), 0);
        for (uint16_t i = 16; i < c.size; ++i) EXPECT_EQ(bytes[i], 0) << i;
        pop(22);
    }
}

// One cell of -1 gives -16 bytes, which is 65520 as an unsigned 16-bit size.
TEST_F(StructuresTest, NegativeCountsGiveAnIllegalSize) {
    EXPECT_THROW(formstruct(-1, 0, 0), ProcessEnded);
    EXPECT_NE(out().find("size = 65520 "), std::string::npos) << out();
    EXPECT_NE(err().find("illegal object size"), std::string::npos);
}

TEST_F(StructuresTest, ValidstructReplacesThePidAddressOrReportsAViolation) {
    store::Pid p = formstruct(2, 0, 0, "Rec");
    // Taken before the next pushes move SP. The call below needs the slot as an offset, so the
    // segment's base is subtracted from this linear address.
    const uint32_t slot = on_stack(6);
    call("_validstruct", {kStackSeg, uint16_t(slot - kStackSeg * 16), kProgSeg, 0x0100, 0});
    const platform::FarPtr at = heap.objaddr(p);
    EXPECT_EQ(dx_ax(), at);
    // The slot's far address was pushed first and lies above three later words, at SP + 6. The
    // procedure overwrites it there with the object's address.
    EXPECT_EQ(m.memory().read_far(kStackSeg, uint16_t(m.cpu().sp() + 6)), at);
    pop(10);

    // "Rec" ends at byte 6, so byte 15 is only padding. A change there must still count as another
    // class.
    m.memory().write8(descriptor() + 15, '!');  // another class, same name and counts
    EXPECT_THROW(
        call("_validstruct", {kStackSeg, uint16_t(slot - kStackSeg * 16), kProgSeg, 0x0100, 0}),
        ProcessEnded);
    EXPECT_NE(err().find("\t structure class violation\n"), std::string::npos) << err();
    EXPECT_NE(err().find("VALIDSTRUCT "), std::string::npos);
}

TEST_F(StructuresTest, IsopComparesAllSixteenBytes) {
    store::Pid p = formstruct(2, 0, 0, "Rec");
    pop(22);
    auto isop = [&] {
        // The stack grows downwards, so the last word of the PID is pushed first to leave its
        // bytes in memory order.
        for (int i = 7; i >= 0; --i)
            m.cpu().push16(uint16_t(p.bytes[2 * i] | p.bytes[2 * i + 1] << 8));
        call("_isop", {kProgSeg, 0x0100, 0});
        pop(22);
        return ax();
    };
    EXPECT_EQ(isop(), 1);
    // A mismatch here is an answer of 0, where _validstruct ends the program.
    m.memory().write8(descriptor() + 1, 1);  // same name, other counts
    EXPECT_EQ(isop(), 0);
}

TEST_F(StructuresTest, ComppntrComparesWithoutLookingUp) {
    // Leading word, first pointer at 2, second at 18.
    auto with_lead = [&](uint16_t a, uint16_t b) {
        // The second pointer is pushed first, so it ends up at the higher offset. Equal pointers
        // give 0 and different ones 1.
        for (int i = 0; i < 8; ++i) m.cpu().push16(b);
        for (int i = 0; i < 8; ++i) m.cpu().push16(a);
        call("_comppntr", {0});
        pop(34);
        return ax();
    };
    EXPECT_EQ(with_lead(0, 0), 0);
    EXPECT_EQ(with_lead(0, 0x1234), 1);
    EXPECT_EQ(with_lead(0x55AA, 0x55AA), 0);
}

TEST_F(StructuresTest, ClassidMakesTheNameString) {
    // The table record class: counts 3, 0, 1, name length 10 of "Table(**pnt".
    store::Pid p = formstruct(3, 0, 1, "Table(**pnt");
    // formstruct() wrote a length of 11 for this name. The object already holds its own copy of
    // the descriptor, so that copy is changed separately below.
    m.memory().write8(descriptor() + 3, 10);
    heap.write_host(p, 3, "\x0a", 1);
    pop(22);
    for (int i = 7; i >= 0; --i) m.cpu().push16(uint16_t(p.bytes[2 * i] | p.bytes[2 * i + 1] << 8));
    // These 10 bytes lie below the PID argument, which is why the result, replacing that argument,
    // is read at SP + 10 and 26 bytes are popped.
    for (int i = 0; i < 5; ++i) m.cpu().push16(0);  // linkage area
    call("_classid");
    store::Pid s = store::Pid::read(m.memory(), on_stack(10));
    pop(26);
    EXPECT_NE(s, p);
    char text[16] = {};
    // 4 length bytes and the 10 characters that the shortened name length allows; the final "t" is
    // left out.
    EXPECT_EQ(heap.objsize(s), 14);
    heap.read_host(s, 4, text, 10);
    EXPECT_STREQ(text, "Table(**pn");
}

}  // namespace
