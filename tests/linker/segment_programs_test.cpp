// Code segments end to end: the brindle binary runs seg_bind as its
// compiler, which binds procedures of the segments seg_arith and seg_texts
// (assembled by the build, installed here as .out files under BRDIR),
// calls them, and reports what termination released.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/brindle_run.h"

namespace linker::testing {
namespace {

using namespace test_support;
namespace fs = std::filesystem;

const char* kReportHead = "\r\nBrindle Run time library error:\r\n\t ";

std::vector<char> program_bytes(const std::string& program) {
    std::ifstream in(fs::path(BRINDLE_PROGRAMS) / (program + ".com"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void put(const fs::path& file, const std::vector<char>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A scratch folder with seg_bind as tb.exe, the two segments in segs\ and
// BRDIR naming that folder.
struct SegmentScratch {
    SegmentScratch() {
        tb = s.install_compiler("seg_bind");
        put(s.dir() / "segs" / "arith.out", program_bytes("seg_arith"));
        put(s.dir() / "segs" / "texts.out", program_bytes("seg_texts"));
        s.environment["BRDIR"] = "segs";
    }
    Scratch s;
    fs::path tb;
};

// Binding procedures of two segments, one of them under two names, then
// the termination: slot 0 (arith, bound first) keeps its block, the
// others are released; a second program loads arith afresh while the
// first copy still runs.
TEST(SegmentPrograms, BoundCalledAndReleasedAtTerminationButTheFirst) {
    SegmentScratch t;
    const Outcome o = t.s.run({"t", "arith", "count", "I", "arith", "seven", "I", "ARITH", "count", "I", "texts",
                               "hello", "I", "arith", "count", "I", "texts", "count", "I", "arith", "abc", "I"});
    EXPECT_EQ(o.err, "");
    // count counts per loaded copy: arith is loaded once for its four binds,
    // ARITH is a copy of its own; abc finds the header ab.
    EXPECT_EQ(o.out, startup_line(t.tb) +
                         "0001n 0007o 0001n 1234n 0002o 0101o 00ABo \r\n"
                         "1100101\r\n"
                         "0001~ 0003\r\n");
    EXPECT_EQ(o.exit_code, 255);
}

TEST(SegmentPrograms, WithoutBrdirTheSegmentsAreInTheCurrentFolder) {
    SegmentScratch t;
    t.s.environment.clear();
    put(t.s.dir() / "arith.out", program_bytes("seg_arith"));
    const Outcome o = t.s.run({"t", "arith", "seven", "I"});
    EXPECT_EQ(o.out, startup_line(t.tb) + "0007n \r\n1\r\n0007~ 0007\r\n") << o.err;
    EXPECT_EQ(o.exit_code, 255);
}

TEST(SegmentPrograms, FailuresEndTheProgramAtTheLineOfTheBind) {
    std::vector<char> fits = program_bytes("seg_arith");
    fits.resize(65279, char(0x90));
    std::vector<char> too_big = fits;
    too_big.push_back(char(0x90));
    struct Case {
        std::vector<std::string> args;
        const char* detail;  // standard output after the start-up line
        const char* message;
        int line;
    } cases[] = {
        // The first header named ab decides: its type is I.
        {{"t", "arith", "count", "I", "arith", "ab", "R"}, "0001n ", "Type mismatch", 11},
        {{"t", "arith", "nothere", "I"}, "\r\nnothere:I in arith\r\n", "procedure not found", 10},
        {{"t", "none", "count", "I"}, "cant open segs\\none.out\r\n", "Segment not found", 10},
        {{"t", "big", "count", "I"}, "", "segment too big", 10},
        {{"t", "bad", "count", "I"}, "", "wrong magic number in segment", 10},
        {{"t", "arithmet", "count", "I"}, "", "segment name too long", 10},
        {{"m", "seven", "I"}, "", "too many code segments", 116},
    };
    for (const Case& c : cases) {
        SegmentScratch t;
        put(t.s.dir() / "segs" / "big.out", too_big);
        put(t.s.dir() / "segs" / "bad.out", {char(0xEB), 0, 0});
        for (char name = 'a'; name <= 'q'; ++name)
            put(t.s.dir() / "segs" / (std::string(1, name) + ".out"), program_bytes("seg_arith"));
        const Outcome o = t.s.run(c.args);
        EXPECT_EQ(o.out, startup_line(t.tb) + c.detail) << c.args[1];
        const std::string head =
            std::string(kReportHead) + c.message + "\r\nline " + std::to_string(c.line) + "\r\n";
        EXPECT_EQ(o.err.substr(0, head.size()), head) << c.args[1];
        EXPECT_EQ(o.exit_code, c.line % 256) << c.args[1];
    }

    // 65279 bytes, the most a segment can have, load.
    SegmentScratch t;
    put(t.s.dir() / "segs" / "fits.out", fits);
    const Outcome o = t.s.run({"t", "fits", "seven", "I"});
    EXPECT_EQ(o.out, startup_line(t.tb) + "0007n \r\n1\r\n0007~ 0007\r\n") << o.err;
}

TEST(SegmentPrograms, APathOfMoreThan107CharactersIsRefused) {
    SegmentScratch t;
    const std::string folder(96, 'D');  // 96 + "\" + "arith.out" = 106
    fs::create_directories(t.s.dir() / folder);
    put(t.s.dir() / folder / "arith.out", program_bytes("seg_arith"));
    t.s.environment["BRDIR"] = folder;
    Outcome o = t.s.run({"t", "arith", "seven", "I"});
    EXPECT_EQ(o.out.substr(0, startup_line(t.tb).size() + 6), startup_line(t.tb) + "0007n ") << o.err;
    t.s.environment["BRDIR"] = folder + "\\.";  // 108
    o = t.s.run({"t", "arith", "seven", "I"});
    EXPECT_EQ(o.out, startup_line(t.tb) + "cant open " + folder + "\\.\\arith.out\r\n");
    EXPECT_NE(o.err.find("segment path too long"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace linker::testing
