// Program initialisation (`_defpidreg`) and termination (`_terminate`).
//
// This object owns the order of the steps; the areas that own each step's
// work attach it here (the store its open and close, the input procedures
// their reset, the string maker its cache, the code-segment loader its
// table, the object heap `heapend`). A step nobody has attached is skipped.
#pragma once

#include <functional>

#include "control/program.h"
#include "platform/memory.h"

namespace control {

using Step = std::function<void()>;

class Lifecycle {
public:
    // Run by `_defpidreg` after the cells are recorded and the global
    // return code is -1, in this order.
    struct InitialisationSteps {
        Step open_store;              // opendb("brindle program initialisation")
        Step reset_input;             // the file and input procedures' state
        Step clear_character_cache;   // the single-character string cache
        Step install_divide_handler;  // save vector 0, point it at the handler
        Step reset_code_segments;     // all 16 slots free, nothing released
    };
    // Run by `_terminate` and by the run-time error path, in this order.
    struct TerminationSteps {
        Step restore_divide_vector;  // vector 0 as it was (never a null vector)
        Step release_code_segments;  // slots 1 to 15
        Step heapend;                // final collection, write back, empty the PID table
        Step close_store;            // closedb
    };

    explicit Lifecycle(Program& program) : program_(program) {}

    void initialise(platform::FarPtr pid_register, platform::FarPtr line_cell);
    void terminate();

    InitialisationSteps initialisation;
    TerminationSteps termination;
    // The value last given to `_defcseg`; nothing else reads it.
    uint16_t code_segment_word = 0;

private:
    Program& program_;
};

}  // namespace control
