// Console text's line ends for a host file or pipe: every run of carriage
// returns right before a line feed goes, others stay, and a run at the end
// of one write waits for the next byte.
#include "platform/line_ends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

std::string through(LineEnds& ends, const std::string& bytes) {
    return ends.text(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(LineEnds, CarriageReturnsBeforeALineFeedGo) {
    struct Case {
        std::vector<std::string> writes;
        std::string shown;  // everything written, flush included
    } cases[] = {
        {{"one\r\ntwo\r\n"}, "one\ntwo\n"},
        {{"a\r\r\nb"}, "a\nb"},                // the text stream's CR before the DOS's CR LF
        {{"a\rb\r"}, "a\rb\r"},                // a CR that no LF follows stays
        {{"a\r", "\nb"}, "a\nb"},              // split across two writes
        {{"a\r", "\r", "\r\n"}, "a\n"},
        {{"a\r", "b"}, "a\rb"},
        {{"\n\n"}, "\n\n"},
        {{""}, ""},
    };
    for (const Case& c : cases) {
        LineEnds ends;
        std::string shown;
        for (const std::string& w : c.writes) shown += through(ends, w);
        shown += ends.flush();
        EXPECT_EQ(shown, c.shown) << c.writes.front();
        EXPECT_TRUE(ends.empty());
    }
}

}  // namespace
}  // namespace platform
