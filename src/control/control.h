// The run-time control area as one object: the registered program, the
// error context, initialisation and termination, the run-time error routine
// and the debugger, and the standard procedures they serve.
#pragma once

#include "base/streams.h"
#include "control/error_context.h"
#include "control/lifecycle.h"
#include "control/program.h"
#include "control/run_time_error.h"
#include "control/trace.h"
#include "linker/procedure_table.h"
#include "platform/machine.h"

namespace control {

class Control {
public:
    Control(platform::Machine& machine, base::StandardStreams& streams,
            RunTimeError::EndProcess end_process)
        : program(machine.memory()), lifecycle(program),
          run_time_error(streams, program, context, lifecycle, std::move(end_process)),
          tracer(machine, streams, program, run_time_error), machine_(machine) {}
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Attaches `_saerror`, `_abort`, `_trace`, `_defpidreg`, `_defcseg`,
    // `_terminate` and `Returncode`.
    void define_procedures(linker::ProcedureTable& table);

    Program program;
    ErrorContext context;
    Lifecycle lifecycle;
    RunTimeError run_time_error;
    Tracer tracer;

private:
    platform::Machine& machine_;
};

}  // namespace control
