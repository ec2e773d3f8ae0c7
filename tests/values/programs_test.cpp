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

}  // namespace
}  // namespace host::testing
