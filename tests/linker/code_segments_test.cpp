// The code-segment loader over a stand-in for its support: files in a map,
// blocks from a bump allocator that records releases, strings given as
// texts for the parameter block's slots. `_bind` is entered through its
// stub as a far call, over a parameter block as a compiled caller leaves
// it.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "linker/code_segments.h"
#include "linker/procedure_table.h"
#include "support/fakes.h"
#include "support/procedure_call.h"
#include "support/recording_streams.h"

namespace linker::testing {
namespace {

constexpr uint16_t kStubSeg = 0x0610;
constexpr uint16_t kTableSeg = 0x0640;
constexpr uint16_t kStackSeg = 0x2000;
constexpr uint16_t kBlock = 0xF000;  // the parameter block: SS:SP before the call
constexpr uint16_t kFirstBlock = 0x3000;

struct FakeSupport : SegmentSupport {
    explicit FakeSupport(platform::Memory& m) : memory(m) {}

    std::string text(uint32_t string) override { return texts[string]; }
    platform::FarPtr claimblock(uint16_t bytes) override {
        const platform::FarPtr at{0, next};
        next = uint16_t(next + bytes / 16 + 1);
        claimed.push_back(bytes);
        return at;
    }
    void dosfreeseg(platform::FarPtr block) override { released.push_back(block.seg); }
    std::optional<std::string> variable(std::string_view name) override {
        const auto it = environment.find(std::string(name));
        if (it == environment.end()) return std::nullopt;
        return it->second;
    }
    std::optional<uint16_t> open(const std::string& path) override {
        opened.push_back(path);
        if (!files.count(path)) return std::nullopt;
        handles.push_back(path);
        return uint16_t(handles.size() + 4);
    }
    std::optional<uint32_t> length(uint16_t handle) override {
        return uint32_t(files[handles[handle - 5]].size());
    }
    std::optional<uint16_t> read(uint16_t handle, platform::FarPtr to, uint16_t count) override {
        const std::vector<uint8_t>& file = files[handles[handle - 5]];
        for (uint16_t i = 0; i < count; ++i) memory.write8(to.seg, uint16_t(to.off + i), file[i]);
        return count;
    }
    void close(uint16_t) override { ++closes; }

    platform::Memory& memory;
    std::map<uint32_t, std::string> texts;
    std::map<std::string, std::vector<uint8_t>> files;
    std::map<std::string, std::string> environment{{"BRDIR", "C:\\SEGS"}};
    std::vector<std::string> handles, opened;
    std::vector<uint16_t> claimed, released;
    uint16_t next = kFirstBlock;
    int closes = 0;
};

// A counted string: length, a byte not examined, the characters.
void counted(std::vector<uint8_t>& image, const std::string& s, int length = -1) {
    image.push_back(uint8_t(length < 0 ? int(s.size()) : length));
    image.push_back(0x5A);
    image.insert(image.end(), s.begin(), s.end());
}

struct Procedure {
    std::string name, type;
    std::vector<uint8_t> code;
};

// An image at offset 100h: the magic jump to the first header, each header
// jumping over its procedure to the next, and a RET that ends the chain.
std::vector<uint8_t> image_of(const std::vector<Procedure>& procedures) {
    std::vector<uint8_t> image{0xE9, 0, 0};
    for (const Procedure& p : procedures) {
        const size_t at = image.size();
        image.insert(image.end(), {0xE9, 0, 0});
        counted(image, p.name);
        counted(image, p.type);
        image.insert(image.end(), p.code.begin(), p.code.end());
        const uint16_t d = uint16_t(image.size() - (at + 3));
        image[at + 1] = uint8_t(d);
        image[at + 2] = uint8_t(d >> 8);
    }
    image.push_back(0xC3);
    return image;
}

// The entry offset of procedure k of such an image.
uint16_t entry_of(const std::vector<Procedure>& procedures, size_t k) {
    uint16_t at = 0x103;
    for (size_t i = 0; i < k; ++i)
        at = uint16_t(at + 7 + procedures[i].name.size() + procedures[i].type.size() + procedures[i].code.size());
    return uint16_t(at + 7 + procedures[k].name.size() + procedures[k].type.size());
}

const std::vector<Procedure> kArith = {
    {"add", "proc(int,int)int", {0xB8, 1, 0, 0xCB}},
    {"ab", "proc()int", {0xB8, 2, 0, 0xCB}},
    {"ab", "proc()real", {0xB8, 3, 0, 0xCB}},
    {"last", "proc()", {0xCB}},
};

class CodeSegmentsTest : public ::testing::Test {
protected:
    CodeSegmentsTest() : segments(m, support, streams.out, fatal) {
        m.cpu().set(platform::cpu::SS, kStackSeg);
        segments.define(table);
        support.files["C:\\SEGS\\arith.out"] = image_of(kArith);
    }

    uint32_t slot_address(uint16_t at) const { return platform::linear(kStackSeg, uint16_t(kBlock + at)); }
    // `_bind`(procedure, type, segment); the entry it returned, or the
    // run-time error's message.
    std::string bind(const std::string& procedure, const std::string& type, const std::string& segment,
                     platform::FarPtr* entry = nullptr) {
        support.texts[slot_address(2)] = segment;
        support.texts[slot_address(18)] = type;
        support.texts[slot_address(34)] = procedure;
        m.cpu().set(platform::cpu::SP, kBlock);
        const std::string ended =
            test_support::ended([&] { test_support::call_stub(m, table.entry("_bind")); });
        if (ended != "(returned)") return ended;
        EXPECT_EQ(m.cpu().sp(), kBlock);
        const platform::FarPtr got = m.memory().read_far(kStackSeg, uint16_t(kBlock + 46));
        EXPECT_EQ(m.cpu().ax(), got.off);
        EXPECT_EQ(m.cpu().dx(), got.seg);
        if (entry) *entry = got;
        return "";
    }
    std::string out() { return streams.out_text(); }

    platform::Machine m;
    test_support::RecordingStreams streams;
    test_support::ThrowingFatal fatal;
    FakeSupport support{m.memory()};
    ProcedureTable table{m, {0, kTableSeg}, kStubSeg, fatal};
    CodeSegments segments;
};

TEST_F(CodeSegmentsTest, BindFindsEachProcedureAndWritesItsEntry) {
    platform::FarPtr add, ab, last;
    ASSERT_EQ(bind("add", "proc(int,int)int", "arith", &add), "");
    ASSERT_EQ(bind("ab", "proc()int", "arith", &ab), "");
    ASSERT_EQ(bind("last", "proc()", "arith", &last), "");
    // The first header is found without following any displacement but d0.
    EXPECT_EQ(add, (platform::FarPtr{entry_of(kArith, 0), kFirstBlock}));
    EXPECT_EQ(ab, (platform::FarPtr{entry_of(kArith, 1), kFirstBlock}));
    EXPECT_EQ(last, (platform::FarPtr{entry_of(kArith, 3), kFirstBlock}));
    // The image lies at 100h of the block, loaded once for the three binds.
    EXPECT_EQ(m.memory().read8(kFirstBlock, 0x100), 0xE9);
    EXPECT_EQ(m.memory().read8(kFirstBlock, add.off), 0xB8);
    EXPECT_EQ(support.opened, std::vector<std::string>{"C:\\SEGS\\arith.out"});
    EXPECT_EQ(support.claimed, std::vector<uint16_t>{uint16_t(image_of(kArith).size() + 0x100)});
    EXPECT_EQ(support.closes, 1);
    EXPECT_EQ(std::string(segments.slot(0).name.data()), "arith");
}

TEST_F(CodeSegmentsTest, NamesMatchByTheHeadersLengthAndTheFirstMatchDecides) {
    struct Case {
        const char* procedure;
        const char* type;
        std::string result;  // "" bound
        uint16_t entry;
    } cases[] = {
        {"abc", "proc()int", "", entry_of(kArith, 1)},      // the header ab matches abc
        {"ab", "proc()int;x", "", entry_of(kArith, 1)},     // so does a type
        {"abc", "proc()real", "Type mismatch", 0},          // the first ab decides
        {"a", "proc()int", "procedure not found", 0},       // a text shorter than the name
        {"ad", "proc(int,int)int", "procedure not found", 0},
        {"lastly", "proc()x", "", entry_of(kArith, 3)},
    };
    for (const Case& c : cases) {
        platform::FarPtr entry;
        EXPECT_EQ(bind(c.procedure, c.type, "arith", &entry), c.result) << c.procedure;
        if (c.result.empty()) {
            EXPECT_EQ(entry.off, c.entry) << c.procedure;
        }
    }
}

TEST_F(CodeSegmentsTest, EachFailureOfTheTable) {
    support.files["C:\\SEGS\\bad.out"] = {0xEB, 0, 0, 0xC3};
    struct Case {
        const char* procedure;
        const char* segment;
        const char* detail;
        const char* message;
    } cases[] = {
        {"add", "none", "cant open C:\\SEGS\\none.out\n", "Segment not found"},
        {"nothere", "arith", "\nnothere:proc()int in arith\n", "procedure not found"},
        {"add", "arith", "", "Type mismatch"},
        {"add", "bad", "", "wrong magic number in segment"},
    };
    for (const Case& c : cases) {
        streams.clear();
        EXPECT_EQ(bind(c.procedure, "proc()int", c.segment), c.message) << c.segment;
        EXPECT_EQ(out(), c.detail) << c.segment;
    }
}

TEST_F(CodeSegmentsTest, FilesUpTo65279BytesLoad) {
    std::vector<uint8_t> big = image_of(kArith);
    big.resize(65279, 0x90);
    support.files["C:\\SEGS\\big.out"] = big;
    big.push_back(0x90);
    support.files["C:\\SEGS\\bigger.out"] = big;
    platform::FarPtr entry;
    EXPECT_EQ(bind("last", "proc()", "big", &entry), "");
    EXPECT_EQ(entry.off, entry_of(kArith, 3));
    EXPECT_EQ(support.claimed.back(), 0xFFFF);
    EXPECT_EQ(m.memory().read8(entry.seg, 0xFFFE), 0x90);  // the file's last byte
    const size_t claims = support.claimed.size();
    EXPECT_EQ(bind("last", "proc()", "bigger"), "segment too big");
    EXPECT_EQ(support.claimed.size(), claims);  // refused before any block
}

TEST_F(CodeSegmentsTest, SlotsHoldNamesExactlyAndSixteenAtMost) {
    support.files["C:\\SEGS\\ARITH.out"] = image_of(kArith);
    platform::FarPtr lower, upper;
    ASSERT_EQ(bind("add", "proc(int,int)int", "arith", &lower), "");
    ASSERT_EQ(bind("add", "proc(int,int)int", "ARITH", &upper), "");
    EXPECT_NE(lower.seg, upper.seg);  // two slots, loaded twice
    for (int i = 2; i < 16; ++i) {
        const std::string name = std::string("s") += std::to_string(i);
        support.files["C:\\SEGS\\" + name + ".out"] = image_of(kArith);
        ASSERT_EQ(bind("add", "proc(int,int)int", name), "") << name;
    }
    EXPECT_EQ(bind("add", "proc(int,int)int", "arith"), "");  // still held
    support.files["C:\\SEGS\\s16.out"] = image_of(kArith);
    EXPECT_EQ(bind("add", "proc(int,int)int", "s16"), "too many code segments");
}

TEST_F(CodeSegmentsTest, TerminationReleasesAllButTheFirstSlotAndInitialisationForgets) {
    support.files["C:\\SEGS\\two.out"] = image_of(kArith);
    support.files["C:\\SEGS\\three.out"] = image_of(kArith);
    platform::FarPtr one, two, three;
    ASSERT_EQ(bind("add", "proc(int,int)int", "arith", &one), "");
    ASSERT_EQ(bind("add", "proc(int,int)int", "two", &two), "");
    ASSERT_EQ(bind("add", "proc(int,int)int", "three", &three), "");
    segments.release();
    EXPECT_EQ(support.released, (std::vector<uint16_t>{two.seg, three.seg}));
    EXPECT_TRUE(segments.slot(0).in_use);
    EXPECT_FALSE(segments.slot(1).in_use);
    // The kept segment is bound again without a load; the others load anew.
    ASSERT_EQ(bind("ab", "proc()int", "arith"), "");
    ASSERT_EQ(bind("ab", "proc()int", "two"), "");
    EXPECT_EQ(support.opened.size(), 4u);
    segments.release();
    EXPECT_EQ(support.released.size(), 3u);

    // A reset frees every slot without releasing: the next bind loads again.
    segments.reset();
    EXPECT_EQ(support.released.size(), 3u);
    platform::FarPtr again;
    ASSERT_EQ(bind("add", "proc(int,int)int", "arith", &again), "");
    EXPECT_NE(again.seg, one.seg);
    EXPECT_EQ(support.opened.size(), 5u);
}

TEST_F(CodeSegmentsTest, LongNamesAndPaths) {
    // A slot holds 7 characters: an eighth is refused before any file is
    // opened, not cut to another segment's name.
    EXPECT_EQ(bind("add", "proc(int,int)int", "arithme"), "Segment not found");
    EXPECT_EQ(bind("add", "proc(int,int)int", "arithmet"), "segment name too long");
    EXPECT_EQ(support.opened.size(), 1u);

    // Types and procedure names are compared in 199 characters; a header
    // holds at most 127, so matching is the same.
    const std::string long_type = "proc(int,int)int" + std::string(300, 'x');
    EXPECT_EQ(bind("add" + std::string(400, 'y'), long_type, "arith"), "");
    streams.clear();
    EXPECT_EQ(bind(std::string(400, 'q'), "t", "arith"), "procedure not found");
    EXPECT_EQ(out(), std::string("\n") + std::string(199, 'q') + ":t in arith\n");

    // The path: at most 107 characters.
    support.environment["BRDIR"] = std::string(95, 'D');
    streams.clear();
    EXPECT_EQ(bind("add", "t", "seg05"), "Segment not found");    // 95 + 1 + 5 + 4 = 105
    EXPECT_EQ(bind("add", "t", "seg006"), "Segment not found");   // 106
    EXPECT_EQ(bind("add", "t", "seg0007"), "Segment not found");  // 107
    support.environment["BRDIR"] = std::string(96, 'D');
    streams.clear();
    EXPECT_EQ(bind("add", "t", "seg0007"), "segment path too long");
    EXPECT_EQ(out(), "cant open " + std::string(96, 'D') + "\\seg0007.out\n");
}

TEST_F(CodeSegmentsTest, WithoutBrdirTheCurrentFolderHoldsTheSegments) {
    support.environment.clear();
    support.files["arith.out"] = image_of(kArith);
    EXPECT_EQ(bind("add", "proc(int,int)int", "arith"), "");
    EXPECT_EQ(support.opened, std::vector<std::string>{"arith.out"});
    // Set but empty: the top of drive C:.
    support.environment["BRDIR"] = "";
    EXPECT_EQ(bind("add", "proc(int,int)int", "other"), "Segment not found");
    EXPECT_EQ(support.opened.back(), "\\other.out");
}

// Damaged images: every read stays inside the image.
TEST_F(CodeSegmentsTest, DamagedImagesNeverReadOutsideThem) {
    auto with = [&](const std::string& name, std::vector<uint8_t> image) {
        support.files["C:\\SEGS\\" + name + ".out"] = std::move(image);
    };
    std::vector<uint8_t> header_past_end{0xE9, 0x10, 0x00};  // first header at 113h
    std::vector<uint8_t> header_before{0xE9, 0xF0, 0xFF};    // at 0F3h, before 100h
    std::vector<uint8_t> loop{0xE9, 0, 0, 0xE9, 0x00, 0x00, 1, 0, 'z', 1, 0, 't'};
    loop[4] = 0xFD;  // the header jumps back to itself: 106h - 3
    loop[5] = 0xFF;
    std::vector<uint8_t> name_past_end{0xE9, 0, 0, 0xE9, 0, 0, 10, 0, 'a', 'd', 'd'};
    std::vector<uint8_t> type_past_end{0xE9, 0, 0, 0xE9, 0, 0, 3, 0, 'a', 'd', 'd', 5, 0, 't'};
    std::vector<uint8_t> counted_200{0xE9, 0, 0, 0xE9, 5, 0, 200, 0, 'a', 'd', 'd'};
    counted_200.insert(counted_200.end(), {0xE9, 0, 0, 3, 0, 'a', 'd', 'd', 1, 0, 't', 0xCB});
    std::vector<uint8_t> counted_0{0xE9, 0, 0, 0xE9, 2, 0, 0, 0};
    counted_0.insert(counted_0.end(), {0xE9, 0, 0, 3, 0, 'a', 'd', 'd', 1, 0, 't', 0xCB});
    with("empty", {});
    with("one", {0xE9});
    with("two", {0xE9, 0x00});
    with("past", header_past_end);
    with("before", header_before);
    with("loop", loop);
    with("name", name_past_end);
    with("type", type_past_end);
    with("c200", counted_200);
    with("c0", counted_0);
    struct Case {
        const char* segment;
        std::string result;
    } cases[] = {
        {"empty", "wrong magic number in segment"},
        {"one", "wrong magic number in segment"},
        {"two", "wrong magic number in segment"},
        {"past", "procedure not found"},
        {"before", "procedure not found"},
        {"loop", "procedure chain loops"},
        {"name", "procedure not found"},  // a name running past the end matches nothing
        {"type", "Type mismatch"},
        {"c200", ""},  // a length above 127 is no name: the next header is add
        {"c0", ""},    // nor is a length of 0
    };
    for (const Case& c : cases) EXPECT_EQ(bind("add", "t", c.segment), c.result) << c.segment;
}

}  // namespace
}  // namespace linker::testing
