// tb.exe's command tail: options, the source, and how many words stand
// before it (argv(0)'s place among the host's words).
#include <gtest/gtest.h>

#include "compiler/command_line.h"

namespace compiler {
namespace {

TEST(CommandLine, OptionsThenTheSourceThenTheProgramsArguments) {
    struct Case {
        const char* tail;
        std::string source;
        int option_words;
        bool check, trace, help;
        std::string error;
    } cases[] = {
        {" hello.b", "hello.b", 0, false, false, false, ""},
        {" -c hello.b", "hello.b", 1, true, false, false, ""},
        {"  -t   prog.b a -c b", "prog.b", 1, false, true, false, ""},  // later words are the program's
        {" -c -t x.b", "x.b", 2, true, true, false, ""},
        {" --help", "", 1, false, false, true, ""},
        {"", "", 0, false, false, false, ""},
        {" -x hello.b", "", 1, false, false, false, "unknown option -x (brindle --help lists the options)"},
        {" -o out x.b", "", 1, false, false, false, "-o (separate compilation) is not supported yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        const CommandLine l = parse_command_line(c.tail);
        EXPECT_EQ(l.source, c.source);
        EXPECT_EQ(l.option_words, c.option_words);
        EXPECT_EQ(l.check_only, c.check);
        EXPECT_EQ(l.trace, c.trace);
        EXPECT_EQ(l.help, c.help);
        EXPECT_EQ(l.error, c.error);
    }
}

}  // namespace
}  // namespace compiler
