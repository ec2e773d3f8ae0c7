// MOVSB and MOVSW (A4h, A5h), which the captured conformance tests leave
// out: single and repeated, forwards and backwards, with a segment
// override, with CX = 0, and wrapping at offset FFFFh inside the segment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cpu/cpu_fixture.h"

namespace platform::cpu {
namespace {

using testing::CpuFixture;
using Movs = testing::CoreTest;
using testing::kCodeSeg;

// Each segment spans 64 KB, so code at 1000h, source at 2000h and destination at 3000h touch but
// don't overlap. A source offset that failed to wrap would run from 2000:FFFF into 3000:0000, the
// start of the destination, and the wrap cases would read the wrong byte.
constexpr uint16_t kSrcSeg = 0x2000;
constexpr uint16_t kDstSeg = 0x3000;

// A run of bytes starting at seg:off. The test truncates each byte's offset to 16 bits, so a run
// stays inside its segment.
struct Bytes {
    uint16_t seg;
    uint16_t off;
    std::vector<uint8_t> bytes;
};

// The table fills this by position, so the field order must match the rows.
struct MovsCase {
    std::string name;
    std::vector<uint8_t> code;
    bool backwards;
    // SI and DI name the first element moved, in both directions. For a word that is its low byte.
    uint16_t si, di, cx;
    std::vector<Bytes> before;    // source data
    // Zero bytes here rely on fresh memory reading as zero. They sit next to the copied data and
    // catch one element too many.
    std::vector<Bytes> expected;  // bytes afterwards (destination and what must stay)
    // CX counts down to 0 only under a repeat prefix; a single MOVS leaves it alone.
    uint16_t si_after, di_after, cx_after;
};

// Backwards REP MOVSW with SI = 104h and CX = 3 moves the words at 104h, 102h and 100h, then stops
// with SI = FEh. The EEh pair at FEh must stay uncopied. The CS: row needs no source data because
// it copies its own instruction bytes.
const MovsCase kCases[] = {
    {"movsb copies one byte forwards", {0xA4}, false, 0x10, 0x20, 7,
     {{kSrcSeg, 0x10, {0xAB, 0xCD}}},
     {{kDstSeg, 0x20, {0xAB, 0x00}}},
     0x11, 0x21, 7},
    {"movsw copies one word backwards", {0xA5}, true, 0x10, 0x20, 7,
     {{kSrcSeg, 0x10, {0x34, 0x12}}},
     {{kDstSeg, 0x20, {0x34, 0x12}}},
     0x0E, 0x1E, 7},
    {"rep movsb copies CX bytes forwards", {0xF3, 0xA4}, false, 0x100, 0x200, 4,
     {{kSrcSeg, 0x100, {1, 2, 3, 4, 5}}},
     {{kDstSeg, 0x200, {1, 2, 3, 4, 0}}},
     0x104, 0x204, 0},
    {"rep movsw copies CX words backwards", {0xF3, 0xA5}, true, 0x104, 0x204, 3,
     {{kSrcSeg, 0xFE, {0xEE, 0xEE, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33}}},
     {{kDstSeg, 0x1FE, {0x00, 0x00, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33}}},
     0xFE, 0x1FE, 0},
    {"repne movsb repeats like rep", {0xF2, 0xA4}, false, 0, 0, 3,
     {{kSrcSeg, 0, {9, 8, 7, 6}}},
     {{kDstSeg, 0, {9, 8, 7, 0}}},
     3, 3, 0},
    {"rep movsb with CX = 0 copies nothing", {0xF3, 0xA4}, false, 0x10, 0x20, 0,
     {{kSrcSeg, 0x10, {0x55}}},
     {{kDstSeg, 0x20, {0x00}}},
     0x10, 0x20, 0},
    {"es: override reads the source from ES", {0x26, 0xA4}, false, 0x10, 0x20, 0,
     {{kSrcSeg, 0x10, {0x11}}, {kDstSeg, 0x10, {0x77}}},
     {{kDstSeg, 0x20, {0x77}}},
     0x11, 0x21, 0},
    {"cs: override with rep reads the source from CS", {0x2E, 0xF3, 0xA5}, false, 0x0, 0x20, 2,
     {},
     {{kDstSeg, 0x20, {0x2E, 0xF3, 0xA5, 0x00}}},
     0x4, 0x24, 0},
    {"rep before the override works too", {0xF3, 0x26, 0xA4}, false, 0x30, 0x40, 2,
     {{kDstSeg, 0x30, {0x61, 0x62}}},
     {{kDstSeg, 0x40, {0x61, 0x62}}},
     0x32, 0x42, 0},
    {"movsw at offset FFFFh wraps inside both segments", {0xA5}, false, 0xFFFF, 0xFFFF, 0,
     {{kSrcSeg, 0xFFFF, {0xAA}}, {kSrcSeg, 0x0000, {0xBB}}},
     {{kDstSeg, 0xFFFF, {0xAA}}, {kDstSeg, 0x0000, {0xBB}}},
     0x0001, 0x0001, 0},
    {"rep movsb runs across offset FFFFh into 0000h", {0xF3, 0xA4}, false, 0xFFFE, 0xFFFF, 3,
     {{kSrcSeg, 0xFFFE, {1, 2}}, {kSrcSeg, 0x0000, {3}}},
     {{kDstSeg, 0xFFFF, {1}}, {kDstSeg, 0x0000, {2, 3}}},
     0x0001, 0x0002, 0},
    {"backwards rep movsw wraps below offset 0000h", {0xF3, 0xA5}, true, 0x0000, 0x0002, 2,
     {{kSrcSeg, 0x0000, {0x10, 0x20}}, {kSrcSeg, 0xFFFE, {0x30, 0x40}}},
     {{kDstSeg, 0x0002, {0x10, 0x20}}, {kDstSeg, 0x0000, {0x30, 0x40}}},
     0xFFFC, 0xFFFE, 0},
};

// Every row gets a new fixture, so no memory, register or instruction count carries over.
TEST_P(Movs, TableOfCases) {
    for (const MovsCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CpuFixture f(GetParam());
        for (size_t i = 0; i < c.code.size(); ++i) f.memory->write8(kCodeSeg, uint16_t(i), c.code[i]);
        for (const Bytes& b : c.before)
            for (size_t i = 0; i < b.bytes.size(); ++i)
                f.memory->write8(b.seg, uint16_t(b.off + i), b.bytes[i]);
        f.cpu.set(DS, kSrcSeg);
        f.cpu.set(ES, kDstSeg);
        f.cpu.set(SI, c.si);
        f.cpu.set(DI, c.di);
        f.cpu.set(CX, c.cx);
        f.cpu.set_flags(c.backwards ? DF : 0);
        // Read back after setting, since the CPU forces some flag bits and the word differs from
        // the one passed in.
        const uint16_t flags_before = f.cpu.flags();
        f.cpu.step();
        for (const Bytes& b : c.expected)
            for (size_t i = 0; i < b.bytes.size(); ++i)
                EXPECT_EQ(f.peek(b.seg, uint16_t(b.off + i)), b.bytes[i])
                    << "at " << std::hex << b.seg << ":" << (b.off + i);
        EXPECT_EQ(f.cpu.si(), c.si_after);
        EXPECT_EQ(f.cpu.di(), c.di_after);
        EXPECT_EQ(f.cpu.cx(), c.cx_after);
        // IP must end behind the prefixes and the opcode, also when CX = 0.
        EXPECT_EQ(f.cpu.ip(), c.code.size());
        EXPECT_EQ(f.cpu.flags(), flags_before);  // MOVS changes no flag
        EXPECT_EQ(f.cpu.instructions(), 1u);     // a repeated MOVS is one step
    }
}

// Without this instantiation the table would run on neither core.
CPU_TESTS_ON_BOTH_CORES(Movs);

}  // namespace
}  // namespace platform::cpu
