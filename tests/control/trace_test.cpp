// The debugger's output, prompt and commands, driven through standard input.
#include "control/trace.h"

#include "control/control_fixture.h"

namespace control::testing {
namespace {

const std::string kHelp =
    "Trace options:\r\nr\tRUN\r\nb <lo>,<hi>\tbreak point on any line between lo and hi\r\n"
    "s\tstackdump\r\nn\texecute next line\r\nq\tquit\r\n";

class TraceTest : public ControlTest {
protected:
    TraceTest() { register_program(1); }
    // Traces a line, with `input` queued on standard input; returns what
    // standard output shows for it.
    std::string trace(int16_t line, const std::string& input = "") {
        if (!input.empty()) handles.chunks.push_back(input);
        handles.writes[1].clear();
        set_line(line);
        call("_trace", {0});
        m.cpu().set(platform::cpu::SP, 0xFFF0);
        return handles.all(1);
    }
};

TEST_F(TraceTest, CommandsAtThePrompt) {
    struct Case {
        const char* input;
        std::string after_prompt;  // what follows the first prompt
        uint16_t mode_after;
    };
    const std::string prompt = "Debugger at line @5>";
    // Each case but the last leaves the debugger stepping.
    const Case cases[] = {
        {"n\n", "", Tracer::Step},
        {"next\n", "", Tracer::Step},              // only the first character counts
        {"x\nn\n", prompt, Tracer::Step},          // unlisted: the prompt again
        {"h\nn\n", kHelp + prompt, Tracer::Step},
        {"?\nn\n", kHelp + prompt, Tracer::Step},
        {"run\n", "", Tracer::Run},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(trace(5, c.input), "Trace @5\r\n" + prompt + c.after_prompt);
        EXPECT_EQ(control.tracer.mode(), c.mode_after);
    }
}

TEST_F(TraceTest, RunModeStillWritesEveryLine) {
    EXPECT_EQ(trace(5, "r\n"), "Trace @5\r\nDebugger at line @5>");
    EXPECT_EQ(trace(6), "Trace @6\r\n");
    EXPECT_EQ(trace(-3), "Trace @-3\r\n");
}

TEST_F(TraceTest, BreakRangeStopsAtTheFirstLineInside) {
    EXPECT_EQ(trace(2, "b 10 20\n"), "Trace @2\r\nDebugger at line @2>");
    EXPECT_EQ(control.tracer.mode(), Tracer::BreakRange);
    EXPECT_EQ(control.tracer.break_low(), 10);
    EXPECT_EQ(control.tracer.break_high(), 20);
    EXPECT_EQ(trace(9), "Trace @9\r\n");
    EXPECT_EQ(trace(21), "Trace @21\r\n");
    EXPECT_EQ(trace(15, "n\n"), "Trace @15\r\nDebugger at line @15>");
    EXPECT_EQ(control.tracer.mode(), Tracer::Step);
}

TEST_F(TraceTest, BreakRangeComparesUnsigned) {
    trace(1, "b 10 20\n");
    EXPECT_EQ(trace(-1), "Trace @-1\r\n");  // 65535 is above 20
}

TEST_F(TraceTest, BreakRangeInTheHelpTextsFormOrWithOneNumber) {
    trace(1, "b 10,20\n");
    EXPECT_EQ(control.tracer.break_low(), 10);
    EXPECT_EQ(control.tracer.break_high(), 20);
    trace(15, "b 30 n\n");  // second number unreadable: a range of one line
    EXPECT_EQ(control.tracer.break_low(), 30);
    EXPECT_EQ(control.tracer.break_high(), 30);
    EXPECT_EQ(trace(31), "Trace @31\r\n");
    // The word that was not a number is the next command.
    EXPECT_EQ(trace(30), "Trace @30\r\nDebugger at line @30>");
    EXPECT_EQ(control.tracer.mode(), Tracer::Step);
}

TEST_F(TraceTest, BreakWithoutNumbersIsIgnored) {
    // "b" without a number prompts again; "x" is then the next word, "n" the last.
    EXPECT_EQ(trace(4, "b x n\n"),
              "Trace @4\r\nDebugger at line @4>Debugger at line @4>Debugger at line @4>");
    EXPECT_EQ(control.tracer.mode(), Tracer::Step);
}

TEST_F(TraceTest, EndOfInputRunsOn) {
    EXPECT_EQ(trace(8), "Trace @8\r\nDebugger at line @8>");
    EXPECT_EQ(control.tracer.mode(), Tracer::Run);
    EXPECT_EQ(trace(9), "Trace @9\r\n");
}

TEST_F(TraceTest, QuitEndsAtOnceWithoutTermination) {
    int terminations = 0;
    control.lifecycle.termination.close_store = [&] { ++terminations; };
    handles.chunks.push_back("q\n");
    set_line(3);
    EXPECT_THROW(call("_trace", {0}), ProcessEnded);
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(control.program.return_code(), -1);
}

TEST_F(TraceTest, StackDumpShowsTheCallersStack) {
    // The caller pushed 0xABCD and the leading word 0; the dump starts at
    // the leading word, 160 bytes in ten rows.
    auto& mem = m.memory();
    for (uint16_t i = 0; i < 80; ++i) mem.write16(kStackSeg, uint16_t(0xFFEC + 2 * i), uint16_t(i * 0x111));
    handles.chunks.push_back("s\nn\n");
    set_line(5);
    handles.writes[1].clear();
    m.cpu().set(platform::cpu::SP, 0xFFEC);  // the block starts here
    m.cpu().push16(0x1234);
    m.cpu().push16(0x0056);
    const platform::FarPtr at = table.entry("_trace");
    m.host_calls().call(mem.read16(at.seg, uint16_t(at.off + 2)));
    std::string want = "Trace @5\r\nDebugger at line @5>";
    for (unsigned r = 0; r < 10; ++r) {
        char row[32];
        std::snprintf(row, sizeof row, "%x  :", (0xFFEC + 16 * r) & 0xFFFF);
        want += row;
        for (unsigned w = 0; w < 8; ++w) {
            // Words past FFFFh wrap to the segment's start.
            const uint16_t off = uint16_t(0xFFEC + 16 * r + 2 * w);
            std::snprintf(row, sizeof row, "%x\t", mem.read16(kStackSeg, off));
            want += row;
        }
        want += "\r\n";
    }
    want += "Debugger at line @5>";
    EXPECT_EQ(handles.all(1), want);
    EXPECT_NE(want.find("ffec  :0\t111\t222\t"), std::string::npos);
}

}  // namespace
}  // namespace control::testing
