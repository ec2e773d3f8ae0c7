// Every example of examples/ runs as its README line says, through the real
// brindle binary in a scratch folder that holds the examples.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/brindle_run.h"

namespace compiler::testing {
namespace {

namespace fs = std::filesystem;

struct Step {
    std::vector<std::string> args;  // the example's file first
    std::string input;
    std::string out;                // after the start-up line, without carriage returns
};

struct Example {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Example& e, std::ostream* os) { *os << e.name; }

std::string without_cr(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

const Example kExamples[] = {
    {"hello", {{{"hello.b"}, "", "Hello, world! This is Brindle.\n"}}},
    {"recursion",
     {{{"recursion.b"},
       "",
       "1! = 1\n2! = 2\n3! = 6\n4! = 24\n5! = 120\n6! = 720\n7! = 5040\n"
       "Fibonacci: 0 1 3 8 21 55 144 377 987 2584 6765\n"}}},
    {"words",
     {{{"words.b"},
       "",
       "8 words: persistent objects outlive the program that made them\n"
       "meht edam taht margorp eht eviltuo stcejbo tnetsisrep\n"}}},
    {"sort", {{{"sort.b"}, "", "3 4 6 9 15 31 53 58 92 97 \napple banana cherry fig pear \n"}}},
    {"linked_list", {{{"linked_list.b"}, "", "one -> two -> three -> four\nfour -> three -> two -> one\n"}}},
    {"tree",
     {{{"tree.b"}, "", "and 1\ncat 1\ndog 1\nmat 1\non 1\nsat 2\nthe 3\nheight 6\n"}}},
    {"line_count",
     {{{"line_count.b", "hello.b"}, "", "     2     14      84 hello.b\n"},
      {{"line_count.b"}, "", "usage: brindle line_count.b FILE\n"},
      {{"line_count.b", "missing.txt"}, "", "line_count: cannot open missing.txt\n"}}},
    {"numbered", {{{"numbered.b"}, "one\ntwo\nthree\n", "   1  one\n   2  two\n   3  three\n3 lines\n"}}},
    {"notes",
     {{{"notes.b", "list"}, "", "no notes yet\n"},
      {{"notes.b", "add", "buy milk"}, "", "note 1 stored\n"},
      {{"notes.b", "add", "call Ada"}, "", "note 2 stored\n"},
      {{"notes.b", "list"}, "", "  1. buy milk\n  2. call Ada\n"},
      {{"notes.b"}, "", "usage: brindle notes.b add \"text\" | brindle notes.b list\n"}}},
};

class Examples : public ::testing::TestWithParam<Example> {};

TEST_P(Examples, RunAsTheReadmeSays) {
    test_support::Scratch s;
    for (const auto& e : fs::directory_iterator(fs::path(BRINDLE_SOURCE) / "examples"))
        if (e.is_regular_file())
            fs::copy_file(e.path(), s.dir() / e.path().filename(), fs::copy_options::overwrite_existing);
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(step.args.size() > 1 ? step.args[1] : step.args[0]);
        const test_support::Outcome o = s.run(step.args, step.input);
        const std::string out = without_cr(o.out);
        const size_t first = out.find('\n');
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(out.substr(first + 1), step.out);
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(o.exit_code, 255);
    }
}

INSTANTIATE_TEST_SUITE_P(All, Examples, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<Example>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace compiler::testing
