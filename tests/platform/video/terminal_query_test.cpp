// The terminal's answer to the device-attributes question, arriving on a
// pipe as it would on the terminal's input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "platform/video/terminal_query.h"

namespace platform::video {
namespace {

TEST(TerminalQuery, SixelIsAttributeFourOfTheAnswer) {
    struct Case {
        const char* arriving;
        bool sixel;
        const char* other_input;
    };
    const Case cases[] = {
        {"\x1b[?62;4;22c", true, ""},
        {"\x1b[?1;2c", false, ""},
        {"\x1b[?44;14c", false, ""},                   // 44 is not 4
        {"ab\x1b[?64;4cxy", true, "abxy"},              // keys typed around the answer stay input
        {"\x1b[<0;3;4M\x1b[?4c", true, "\x1b[<0;3;4M"},  // a mouse report before it
        {"q\x1b[?6", false, "q\x1b[?6"},                // no complete answer in time
        {"", false, ""},
    };
    for (const Case& c : cases) {
        int in[2];
        ASSERT_EQ(pipe(in), 0);
        const int out = open("/dev/null", O_WRONLY);
        ASSERT_EQ(write(in[1], c.arriving, strlen(c.arriving)), ssize_t(strlen(c.arriving)));
        std::string other;
        EXPECT_EQ(terminal_speaks_sixel(in[0], out, other, 50), c.sixel) << c.arriving;
        EXPECT_EQ(other, c.other_input) << c.arriving;
        close(in[0]), close(in[1]), close(out);
    }
}

TEST(TerminalQuery, TheQuestionIsAskedOnTheOutput) {
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    std::string other;
    EXPECT_FALSE(terminal_speaks_sixel(in[0], out[1], other, 10));
    char buf[8] = {};
    EXPECT_EQ(read(out[0], buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "\x1b[c");
    for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
}

TEST(TerminalQuery, APipeHasTheDefaultSize) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    EXPECT_EQ(terminal_size(p[1]), (TerminalSize{80, 25, 0, 0}));
    close(p[0]), close(p[1]);
}

}  // namespace
}  // namespace platform::video
