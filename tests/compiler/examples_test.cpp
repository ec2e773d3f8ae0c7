// Every example of examples/ runs as its README line says, through the real
// brindle binary in a scratch folder that holds the examples; the graphics
// example's screen is its README's pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "display/snapshot_run.h"
#include "platform/video/png.h"
#include "support/brindle_run.h"
#include "support/recording_streams.h"

namespace compiler::testing {
namespace {

namespace fs = std::filesystem;

// One run of the binary and what it must print. The exit code defaults to 255, which the runs of
// example programs end with; only the separate compilation step in `shapes` expects 0.
struct Step {
    std::vector<std::string> args;  // the example's file first (or brindle's options)
    std::string input;
    std::string out;                // after the start-up line, without carriage returns
    int exit_code = 255;
};

// The steps run in order in one folder, so a later step sees what earlier ones stored.
struct Example {
    const char* name;
    std::vector<Step> steps;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Example.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const Example& e, std::ostream* os) { *os << e.name; }

using test_support::without_cr;

// The order of steps is part of the test. In `address_book` the names are added as Cleo, Ada, Bob
// but listed alphabetically, and adding Ada again replaces the whole entry, so her mail address is
// gone from the second list. In `statistics` the first input has mean 40 / 8 = 5 and squared
// deviations adding up to 32: the root of 32 / 8 is 2, and the sample form, the root of 32 / 7, is
// 2.138090.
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
    {"word_frequencies",
     {{{"word_frequencies.b", "lighthouse.txt"},
       "",
       "62 words, 32 different\n"
       "   17  the\n    3  from\n    3  in\n    3  wind\n    2  at\n"
       "    2  door\n    2  keeper\n    2  lamp\n    2  lighthouse\n    2  lit\n"},
      {{"word_frequencies.b"}, "", "usage: brindle word_frequencies.b FILE\n"}}},
    {"statistics",
     {{{"statistics.b"},
       "2 4 4 4 5 5 7 9\n",
       "count    8\nsmallest     2.000000\nlargest      9.000000\nmean         5.000000\n"
       "std dev      2.000000\nsample       2.138090\n"},
      {{"statistics.b"}, "1.5\n-2.25\n1e3\n",
       "count    3\nsmallest    -2.250000\nlargest   1000.000000\nmean       333.083333\n"
       "std dev    471.583782\nsample     577.569819\n"},
      {{"statistics.b"}, "", "no numbers\n"}}},
    {"address_book",
     {{{"address_book.b", "list"}, "", "the address book is empty\n"},
      {{"address_book.b", "add", "Cleo", "555-0103"}, "", "added Cleo\n"},
      {{"address_book.b", "add", "Ada", "555-0101", "ada@example.org"}, "", "added Ada\n"},
      {{"address_book.b", "add", "Bob", "555-0102"}, "", "added Bob\n"},
      {{"address_book.b", "find", "Bob"}, "", "Bob: 555-0102\n"},
      {{"address_book.b", "list"}, "", "Ada: 555-0101, ada@example.org\nBob: 555-0102\nCleo: 555-0103\n"},
      {{"address_book.b", "remove", "Bob"}, "", "removed Bob\n"},
      {{"address_book.b", "remove", "Bob"}, "", "no entry for Bob\n"},
      {{"address_book.b", "add", "Ada", "555-0199"}, "", "replaced Ada\n"},
      {{"address_book.b", "list"}, "", "Ada: 555-0199\nCleo: 555-0103\n"},
      {{"address_book.b", "find", "Bob"}, "", "no entry for Bob\n"}}},
    {"shapes",
     {{{"-o", "geometry.out", "geometry.b"}, "", "", 0},
      {{"shapes.b"},
       "",
       "a circle of radius 1 has the area   3.141593\n"
       "a circle of radius 2 has the area  12.566371\n"
       "a circle of radius 3 has the area  28.274334\n"
       "from (0, 0) to (3, 4): 5.000000\n"
       "the triangle's perimeter: 12.000000\n"}}},
};

// The fixture only carries the parameter. The graphics test below shares the suite name but is a
// plain TEST, so it runs once and takes no Example.
class Examples : public ::testing::TestWithParam<Example> {};

TEST_P(Examples, RunAsTheReadmeSays) {
    // Each example has its own scratch folder: the first steps of `notes` and `address_book`
    // expect to find nothing stored.
    test_support::Scratch s;
    // Only regular files directly in the folder are copied, so the graphics subfolder is left to
    // its own test.
    for (const auto& e : fs::directory_iterator(fs::path(BRINDLE_SOURCE) / "examples"))
        if (e.is_regular_file())
            fs::copy_file(e.path(), s.dir() / e.path().filename(), fs::copy_options::overwrite_existing);
    for (const Step& step : GetParam().steps) {
        // The second word tells steps of one example apart, such as `add` and `list`; a step with
        // a single word is named by that word.
        SCOPED_TRACE(step.args.size() > 1 ? step.args[1] : step.args[0]);
        const test_support::Outcome o = s.run(step.args, step.input);
        const std::string out = without_cr(o.out);
        const size_t first = out.find('\n');
        // The first line is the start-up line and is cut off. The check has to stop the test here,
        // because npos + 1 wraps to 0 and the whole output would be compared as if the line had
        // been removed.
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(out.substr(first + 1), step.out);
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(o.exit_code, step.exit_code);
    }
}

// The graphics example on both adapters: its screen at the end, pixel for
// pixel the pictures its README shows.
TEST(Examples, GraphicsOnBothAdapters) {
    test_support::Scratch s;
    const fs::path folder = fs::path(BRINDLE_SOURCE) / "examples" / "graphics";
    for (const char* file : {"graphics.b", "7layer.sys"})
        fs::copy_file(folder / file, s.dir() / file, fs::copy_options::overwrite_existing);
    s.output_to_pipe();
    s.set("BRINDLE_TERMINAL", "off");
    // Both adapters share the scratch folder, so each snapshot is named after its adapter;
    // otherwise the second run could be judged by the picture of the first.
    for (const display::testing::Adapter& adapter : display::testing::kAdapters) {
        const fs::path png = s.dir() / (std::string(adapter.name) + ".png");
        s.use_binary(adapter.binary);
        // This must be set anew before each run, as the path changes with the adapter.
        s.set("BRINDLE_SCREENSHOT", png.string());
        const test_support::Outcome o = s.run({"graphics.b"});
        EXPECT_EQ(o.exit_code, 255) << o.err;
        EXPECT_EQ(o.err, "");
        const auto want =
            platform::video::read_png((folder / ("graphics-" + std::string(adapter.name) + ".png")).string());
        // An expected picture without any width would make the comparison meaningless, so the test
        // ends here, without trying a remaining adapter.
        ASSERT_GT(want.width, 0);
        EXPECT_TRUE(display::testing::same_picture(platform::video::read_png(png.string()), want))
            << adapter.name << "; the snapshot is in " << s.dir();
    }
}

// The example's name becomes the last part of the test's name. GoogleTest accepts only letters,
// digits and underscores there and wants no duplicates, so a new row needs a unique name such as
// `line_count`, without hyphens or spaces.
INSTANTIATE_TEST_SUITE_P(All, Examples, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<Example>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace compiler::testing
