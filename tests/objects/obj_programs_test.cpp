// The object heap end to end: 8086 programs run by the brindle binary as
// its compiler, in a scratch folder with a store of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/brindle_run.h"

namespace {

using test_support::Outcome;
using test_support::Scratch;

std::string file_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Outcome run(Scratch& scratch, const std::string& program,
            const std::vector<std::string>& args = {}) {
    scratch.install_compiler(program);
    return scratch.run(args);
}

// A stack-only and a PID-register-only structure and a string held only by
// the character cache survive collections (marks 41 and 42, the same cached
// PID, its character 43); one held only in an unscanned data cell is
// discarded and its use at line 77 is a "bad pid".
TEST(ObjectPrograms, ModeZeroCollectionKeepsWhatTheRootRangesHold) {
    Scratch scratch;
    const Outcome o = run(scratch, "obj_keep");
    EXPECT_NE(o.out.find("41 42 01 43\r\n"), std::string::npos) << o.out << o.err;
    EXPECT_NE(o.out.find("\r\nbad pid\r\n"), std::string::npos) << o.out;
    EXPECT_NE(o.err.find("\t Called from layer 2\r\nline 77\r\n"), std::string::npos) << o.err;
    EXPECT_EQ(o.out.find("D was kept"), std::string::npos);
    EXPECT_EQ(o.exit_code, 77);
}

// 20 000 nodes of 52 bytes, far more than 640 KiB holds with their entries:
// the run ends normally, every node is written exactly once, and a second
// program finds the whole chain again in the store.
TEST(ObjectPrograms, ManyMoreObjectsThanMemoryAllReachTheStore) {
    Scratch scratch;
    const Outcome made = run(scratch, "obj_many");
    EXPECT_NE(made.out.find("4E20\r\n"), std::string::npos) << made.out << made.err;
    EXPECT_EQ(made.err, "");
    EXPECT_EQ(made.exit_code, 255);
    EXPECT_EQ(std::filesystem::file_size(scratch.dir() / "heap"), 20000u * 52u);

    const Outcome walked = run(scratch, "obj_walk");
    EXPECT_NE(walked.out.find("4E20\r\n"), std::string::npos) << walked.out << walked.err;
    EXPECT_EQ(walked.exit_code, 255);
    // Read back unchanged, every node is written over itself.
    EXPECT_EQ(std::filesystem::file_size(scratch.dir() / "heap"), 20000u * 52u);
}

// A run-time error at line 300: the report, the store written and closed by
// the error's termination, exit code 300 mod 256.
TEST(ObjectPrograms, RunTimeErrorAtLine300WritesTheStoreAndExitsWith44) {
    Scratch scratch;
    const Outcome o = run(scratch, "obj_many", {"e"});
    EXPECT_NE(o.err.find("\t abort called\r\nline 300\r\n"), std::string::npos) << o.err;
    EXPECT_EQ(o.exit_code, 44);
    // The index header reached the PIDLAM file at the close.
    EXPECT_EQ(file_text(scratch.dir() / "pidlam").size(), 44u);

    const Outcome walked = run(scratch, "obj_walk");
    EXPECT_NE(walked.out.find("4E20\r\n"), std::string::npos) << walked.out << walked.err;
    EXPECT_EQ(walked.exit_code, 255);
}

// Two programs in one child: the second starts with an empty table, so the
// first one's unstored structure is unknown to it.
TEST(ObjectPrograms, TwoProgramsInTurnInOneChild) {
    Scratch scratch;
    const Outcome o = run(scratch, "obj_twice");
    EXPECT_EQ(o.out.substr(o.out.find("tb.exe") + 6, 11), "31 FFFF 32 ") << o.out;
    EXPECT_NE(o.out.find("bad pid"), std::string::npos);
    EXPECT_NE(o.err.find("line 9\r\n"), std::string::npos) << o.err;
    EXPECT_EQ(o.exit_code, 9);
    // Each program opened the store, so the log is the second program's.
    const std::string log = file_text(scratch.dir() / "logfile");
    EXPECT_NE(log.find("diskentry"), std::string::npos);
}

// Vector 0 is left alone by a _terminate with no program registered, taken
// by _defpidreg and given back by _terminate; a division by zero in a
// registered program is a run-time error at its line.
TEST(ObjectPrograms, DivideErrorVectorAndReport) {
    Scratch scratch;
    const Outcome o = run(scratch, "obj_vector");
    EXPECT_NE(o.out.find("01 01 01\r\n"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("returned from the division"), std::string::npos);
    EXPECT_NE(o.err.find(test_support::error_report("Divide by zero ", 33)), std::string::npos)
        << o.err;
    EXPECT_EQ(o.exit_code, 33);
}

}  // namespace
