// The link trap handler and the linker: the handler's segment, the patched
// bytes of a site, the lowered return address, the registers a trap keeps,
// and the report for an unknown name.
#include "linker/link_trap.h"

#include "linker/linker_fixture.h"

namespace linker::testing {
namespace {

using namespace platform::cpu;

TEST_F(LinkerTest, HandlerSegmentStartsWithTheSignature) {
    const std::string sig = "linker V1";
    auto b = read(kTrapSeg, 0, 10);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 9), sig);
    EXPECT_EQ(b[9], 0);
    EXPECT_EQ(m.vector(0x18), (platform::FarPtr{0x000A, kTrapSeg}));
    auto stub = read(kTrapSeg, 0x0A, 5);
    EXPECT_EQ(stub[0], 0xFE);
    EXPECT_EQ(stub[4], 0xCF);  // IRET
}

TEST_F(LinkerTest, SitesArePatchedExactlyAsTheirLengthGives) {
    for (const char* name : {"_LN", "_SQRT", "_abort", "_iliffeint", "_read_a_line"}) {
        SCOPED_TRACE(name);
        const std::string n = name;
        site(0x100, n);
        bytes(kCodeSeg, uint16_t(0x100 + n.size() + 3), {0xF4});  // the byte behind the site
        trap_at(0x100);
        const platform::FarPtr e = table.entry(n);
        std::vector<uint8_t> want{0x90, 0x9A, uint8_t(e.off), uint8_t(e.off >> 8),
                                  uint8_t(e.seg), uint8_t(e.seg >> 8)};
        want.resize(n.size() + 3, 0x90);
        want.push_back(0xF4);  // untouched
        EXPECT_EQ(read(kCodeSeg, 0x100, n.size() + 4), want);
        // The return address now points at the start of the site.
        EXPECT_EQ(m.memory().read16(kStackSeg, m.cpu().sp()), 0x100);
        EXPECT_EQ(m.memory().read16(kStackSeg, uint16_t(m.cpu().sp() + 2)), kCodeSeg);
        m.cpu().set(SP, 0xFFF0);
    }
    EXPECT_TRUE(fatal.messages.empty());
}

TEST_F(LinkerTest, TrapKeepsTheRegistersItPromises) {
    auto& cpu = m.cpu();
    cpu.set(DS, 0x1111);
    cpu.set(ES, 0x2222);
    cpu.set(SI, 0x3333);
    cpu.set(DI, 0x4444);
    cpu.set(BP, 0x5555);
    cpu.set_flags(CF | ZF | DF);
    site(0x40, "_writei");
    trap_at(0x40);
    // Pushed by the interrupt: IP (lowered), CS, the caller's flags.
    EXPECT_EQ(cpu.sp(), 0xFFF0 - 6);
    EXPECT_EQ(m.memory().read16(kStackSeg, uint16_t(cpu.sp() + 4)) & (CF | ZF | DF),
              CF | ZF | DF);
    EXPECT_EQ(cpu.ds(), 0x1111);
    EXPECT_EQ(cpu.es(), 0x2222);
    EXPECT_EQ(cpu.si(), 0x3333);
    EXPECT_EQ(cpu.di(), 0x4444);
    EXPECT_EQ(cpu.bp(), 0x5555);
    EXPECT_EQ(cpu.ss(), kStackSeg);
}

TEST_F(LinkerTest, UnknownNameIsReportedAndTheSiteLeftAlone) {
    for (const char* name : {"_Writei", "_nosuch", ""}) {
        SCOPED_TRACE(name);
        fatal.messages.clear();
        handles.writes.clear();
        site(0x200, name);
        const auto before = read(kCodeSeg, 0x200, 16);
        EXPECT_THROW(trap_at(0x200), Reported);
        EXPECT_EQ(handles.all(1), std::string("linker error can not find ") + name + "\r\n");
        ASSERT_EQ(fatal.messages.size(), 1u);
        EXPECT_EQ(fatal.messages[0], "called by linker");
        EXPECT_EQ(read(kCodeSeg, 0x200, 16), before);
        m.cpu().set(SP, 0xFFF0);
    }
}

TEST_F(LinkerTest, SiteAtTheEndOfItsSegmentWraps) {
    // A site may straddle offset FFFFh; its bytes wrap within the segment.
    site(0xFFFC, "_LN");  // CD 18 at FFFC, name at FFFE..0000, zero at 0001
    trap_at(0xFFFC);
    const platform::FarPtr e = table.entry("_LN");
    EXPECT_EQ(read(kCodeSeg, 0xFFFC, 4), (std::vector<uint8_t>{0x90, 0x9A, uint8_t(e.off),
                                                               uint8_t(e.off >> 8)}));
    EXPECT_EQ(read(kCodeSeg, 0, 2), (std::vector<uint8_t>{uint8_t(e.seg), uint8_t(e.seg >> 8)}));
}

}  // namespace
}  // namespace linker::testing
