// The line-trace debugger's prompt, commands and stack dump.
#include "control/trace.h"

#include <optional>

namespace control {

void Tracer::trace() {
    const int16_t line = program_.current_line();
    auto& out = streams_.out;
    out.printf("Trace @%d\n", line);
    if (mode_ == Run) return;
    if (mode_ == BreakRange && lo_ <= uint16_t(line) && uint16_t(line) <= hi_) mode_ = Step;
    if (mode_ != Step) return;

    // The caller's stack begins above the far return address.
    const uint16_t dump_start = uint16_t(machine_.cpu().sp() + 4);
    for (;;) {
        out.printf("Debugger at line @%d>", line);
        const std::optional<std::string> word = streams_.in.read_word(kWordBuffer);
        if (!word) {
            // End of input: nobody is left to answer, so run on.
            mode_ = Run;
            return;
        }
        switch ((*word)[0]) {
        case 'r':
            mode_ = Run;
            return;
        case 'n':
            return;
        case 'q':
            run_time_error_.raw_terminate();
        case 's':
            stack_dump(dump_start);
            break;
        case 'b':
            if (read_break_range()) {
                mode_ = BreakRange;
                return;
            }
            if (streams_.in.peek() < 0) {
                mode_ = Run;
                return;
            }
            break;  // no number: the command is ignored
        case 'h':
        case '?':
            help();
            break;
        default:
            break;
        }
    }
}

bool Tracer::read_break_range() {
    auto& in = streams_.in;
    const std::optional<int> lo = in.read_int();
    if (!lo) return false;
    std::optional<int> hi = in.read_int();
    if (!hi && in.peek() == ',') {
        // The help text writes the range as lo,hi; take that form as well.
        in.get();
        hi = in.read_int();
    }
    lo_ = uint16_t(*lo);
    hi_ = uint16_t(hi ? *hi : *lo);  // without a second number the range is one line
    return true;
}

void Tracer::stack_dump(uint16_t start) {
    auto& out = streams_.out;
    const auto& memory = machine_.memory();
    const uint16_t ss = machine_.cpu().ss();
    for (uint16_t r = 0; r < kDumpRows; ++r) {
        const uint16_t row = uint16_t(start + kDumpRowBytes * r);
        out.printf("%x  :", unsigned(row));
        for (uint16_t w = 0; w < kDumpRowBytes; w += 2)
            out.printf("%x\t", unsigned(memory.read16(ss, uint16_t(row + w))));
        out.printf("\n");
    }
}

void Tracer::help() {
    auto& out = streams_.out;
    out.printf("Trace options:\nr\tRUN\nb <lo>,<hi>\tbreak point");
    out.printf(" on any line between lo and hi\ns\tstackdump\n");
    out.printf("n\texecute next line\nq\tquit\n");
}

}  // namespace control
