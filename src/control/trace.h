// `_trace`, the line-trace debugger. A traced program calls it at each line;
// it writes "Trace @line" and, while stepping or when a break range is
// reached, prompts on standard output and reads commands from standard
// input: r run, n next line, q quit, s stack dump, b lo hi break range,
// h or ? help.
#pragma once

#include <cstdint>

#include "base/streams.h"
#include "control/program.h"
#include "control/run_time_error.h"
#include "platform/machine.h"

namespace control {

class Tracer {
public:
    enum Mode : uint16_t { Run = 0, Step = 1, BreakRange = 2 };
    static constexpr size_t kWordBuffer = 80;
    static constexpr uint16_t kDumpRows = 10;
    static constexpr uint16_t kDumpRowBytes = 16;

    Tracer(platform::Machine& machine, base::StandardStreams& streams, const Program& program,
           RunTimeError& run_time_error)
        : machine_(machine), streams_(streams), program_(program), run_time_error_(run_time_error) {}

    // The routine of `_trace`: SS:SP holds its far return address.
    void trace();

    uint16_t mode() const { return mode_; }
    uint16_t break_low() const { return lo_; }
    uint16_t break_high() const { return hi_; }

private:
    void stack_dump(uint16_t start);
    void help();
    // Reads the two numbers of `b`; false when not even the first is there.
    bool read_break_range();

    platform::Machine& machine_;
    base::StandardStreams& streams_;
    const Program& program_;
    RunTimeError& run_time_error_;
    uint16_t mode_ = Step;  // the first traced line stops at the prompt
    uint16_t lo_ = 0;
    uint16_t hi_ = 0;
};

}  // namespace control
