// The vector and string procedures end to end: 8086 programs run by the
// brindle binary as its compiler, calling the procedures through link traps.
#include <gtest/gtest.h>

#include <fstream>

#include "support/brindle_run.h"
#include "support/store_config.h"

namespace host::testing {
using namespace test_support;
namespace {

const char* kReportHead = "\r\nBrindle Run time library error:\r\n\t ";

// A scratch folder with the program as tb.exe and a store configuration.
std::filesystem::path prepare(Scratch& s, const std::string& program) {
    write_store_config(s.dir(), "1 2 3");
    return s.install_compiler(program);
}

// Programs that check every result themselves and reach their _abort at
// line 300 when all passed; the error context is the last one recorded.
TEST(ValuePrograms, EveryCheckPasses) {
    struct Case {
        const char* program;
        const char* context;  // the error context the report ends with
    } cases[] = {
        {"val_vectors", "SUBVP "},  // strings and vectors of every element size
        // 2000 rounds of about ten block requests each: some forty
        // collections run inside the procedures while the operands live
        // only on the stack.
        {"val_pressure", "LLSTRING "},
        // tables: growth, removal, nil, _inittab, shared buckets, the hash
        {"val_tables", "end of s lookup "},
        // structures: the descriptor copy, _isop, _validstruct, _comppntr
        {"val_structs", "WHERESTRUCT "},
    };
    for (const Case& c : cases) {
        Scratch s;
        const auto tb = prepare(s, c.program);
        const Outcome o = s.run();
        EXPECT_EQ(o.out, startup_line(tb)) << c.program;
        EXPECT_EQ(o.err.substr(0, o.err.find(c.context)),
                  std::string(kReportHead) + "abort called\r\nline 300\r\n")
            << c.program;
        EXPECT_NE(o.err.find(c.context), std::string::npos) << c.program;
        EXPECT_EQ(o.exit_code, 300 % 256) << c.program;
    }
}

TEST(ValuePrograms, FaultsEndTheProgramAtTheirLine) {
    struct Case {
        const char* letter;
        const char* detail;   // standard output after the start-up line
        const char* message;  // the run-time error
        int line;
        const char* context;  // the error context line's name
    } cases[] = {
        {"a", "\r\n11 > 10\r\n", "array bounds fault", 21, "SUBVIB "},
        {"b", "\r\n0 < 1\r\n", "array bounds fault", 22, "(null) 0"},
        {"c", "", "bounds error", 23, "slice "},
        {"d", "", "bounds error", 24, "slice "},
        {"e", "", "bounds error", 25, "slice "},
        {"f", "\r\n-2 < 0\r\n", "array bounds fault", 26, "(null) 0"},
        {"g", "", "illegal element size", 27, "(null) 0"},
    };
    for (const Case& c : cases) {
        Scratch s;
        const auto tb = prepare(s, "val_faults");
        const Outcome o = s.run({c.letter});
        EXPECT_EQ(o.out, startup_line(tb) + c.detail) << c.letter;
        const std::string head = std::string(kReportHead) + c.message + "\r\nline " +
                                 std::to_string(c.line) + "\r\n" + c.context;
        EXPECT_EQ(o.err.substr(0, head.size()), head) << c.letter;
        EXPECT_EQ(o.exit_code, c.line) << c.letter;
    }
}

TEST(ValuePrograms, RealsOnTheOperandStack) {
    Scratch s;
    const auto tb = prepare(s, "val_reals");
    // _readr reads 0.1 from standard input, which must compare equal to
    // the program's own 0.1.
    const Outcome o = s.run({}, "0.1\n");
    EXPECT_EQ(o.out, startup_line(tb) + "inf -inf nan 0.100000 ");
    EXPECT_EQ(o.err, std::string(kReportHead) + "abort called\r\nline 300\r\n(null) 0\r\n");
    EXPECT_EQ(o.exit_code, 300 % 256);
}

TEST(ValuePrograms, RealAndStructureFaults) {
    struct Case {
        const char* program;
        const char* letter;
        const char* detail;   // standard output after the start-up line
        const char* report;   // standard error up to the line
        int line;
    } cases[] = {
        {"val_reals", "a", "", "\r\nBrindle Run time library error:\r\n\t Real divide by zero", 40},
        {"val_reals", "b", "", "\r\nBrindle Run time library error:\r\n\t Real divide by zero", 41},
        {"val_structs", "a", "", "\r\nBrindle Run time library error:\r\n\t structure class violation", 40},
        {"val_structs", "b", "size = 0 ",
         "\r\nPersistent store layer3 error\r\n\t  illegal object size \r\n"
         "\r\nBrindle Run time library error:\r\n\t called from layer 3", 41},
        {"val_structs", "c", "size = 65520 ",
         "\r\nPersistent store layer3 error\r\n\t  illegal object size \r\n"
         "\r\nBrindle Run time library error:\r\n\t called from layer 3", 42},
    };
    for (const Case& c : cases) {
        Scratch s;
        const auto tb = prepare(s, c.program);
        const Outcome o = s.run({c.letter});
        EXPECT_EQ(o.out, startup_line(tb) + c.detail) << c.program << c.letter;
        const std::string head = std::string(c.report) + "\r\nline " + std::to_string(c.line) + "\r\n";
        EXPECT_EQ(o.err.substr(0, head.size()), head) << c.program << c.letter;
        EXPECT_EQ(o.exit_code, c.line) << c.program << c.letter;
    }
    // The class violation's report names the procedure that found it.
    Scratch s;
    prepare(s, "val_structs");
    EXPECT_NE(s.run({"a"}).err.find("line 40\r\nVALIDSTRUCT "), std::string::npos);
}

// A table of 10 000 keys made by one run, found key by key by the next.
TEST(ValuePrograms, ATableOf10000KeysOutlivesItsRun) {
    Scratch s;
    const auto tb = prepare(s, "val_table_store");
    const Outcome made = s.run({"w"});
    EXPECT_EQ(made.out, startup_line(tb) + "made\r\n") << made.err;
    EXPECT_EQ(made.exit_code, 255);
    const Outcome answered = s.run({"r"});
    EXPECT_EQ(answered.out, startup_line(tb) + "found\r\n") << answered.err;
    EXPECT_EQ(answered.err, "");
    EXPECT_EQ(answered.exit_code, 255);
}

}  // namespace
}  // namespace host::testing
