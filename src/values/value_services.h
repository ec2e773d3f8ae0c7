// What the value procedures work with, all owned by other areas: the PC,
// the object heap, the memory block manager (scratch blocks), the string
// cache, the run-time control area's error context, registered program and
// error routine, and standard output for detail lines.
#pragma once

#include "base/fatal.h"
#include "base/streams.h"
#include "control/error_context.h"
#include "control/program.h"
#include "memory/blocks.h"
#include "objects/heap.h"
#include "objects/string_maker.h"
#include "platform/machine.h"

namespace values {

struct ValueServices {
    platform::Machine& machine;
    objects::Heap& heap;
    objects::StringMaker& strings;
    memory::Blocks& blocks;
    control::ErrorContext& context;
    const control::Program& program;
    base::Fatal& fatal;
    base::OutputStream& out;  // standard output, for detail lines

    // Linear address of the registered program's PID register, where the
    // constructors deliver their new PID. Before any program registered
    // there is none, and delivering to the null address would write over
    // the interrupt vectors: that is a run-time error instead.
    uint32_t pid_register() const {
        if (!program.cells_known()) fatal.saerror("no PID register: program not registered");
        return program.pid_register().address();
    }
};

}  // namespace values
