// The registered program as the run-time system sees it: where its PID
// register and line-number cell lie (recorded by `_defpidreg`), and the
// global return code that the host exits with.
#pragma once

#include <cstdint>

#include "platform/memory.h"

namespace control {

class Program {
public:
    explicit Program(const platform::Memory& memory) : memory_(memory) {}

    // `_defpidreg`'s recording of the two cells. Nothing clears them again:
    // after a program ends, the last cells stay known.
    void record_cells(platform::FarPtr pid_register, platform::FarPtr line_cell) {
        pid_register_ = pid_register;
        line_cell_ = line_cell;
        cells_known_ = true;
    }
    bool cells_known() const { return cells_known_; }
    platform::FarPtr pid_register() const { return pid_register_; }
    platform::FarPtr line_cell() const { return line_cell_; }

    // The signed word in the line-number cell; 0 while no program has ever
    // registered (no cell is read then).
    int16_t current_line() const {
        return cells_known_ ? int16_t(memory_.read16(line_cell_.seg, line_cell_.off)) : 0;
    }

    // 0 when the compiler starts, -1 after each program initialisation, the
    // line of a run-time error after one; the host's exit code.
    int16_t return_code() const { return return_code_; }
    void set_return_code(int16_t code) { return_code_ = code; }

private:
    const platform::Memory& memory_;
    platform::FarPtr pid_register_{};
    platform::FarPtr line_cell_{};
    bool cells_known_ = false;
    int16_t return_code_ = 0;
};

}  // namespace control
