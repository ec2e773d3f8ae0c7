// The run-time error routine, `_saerror`, and the raw terminate.
//
// The report goes to standard error with the current line and the error
// context; the line becomes the global return code and the termination
// runs once (not again for a second error at the same line, which is how an
// error inside that termination ends); then the current DOS process ends
// with exit code 1. The system's streams are flushed first, so nothing
// already written is lost.
#pragma once

#include <functional>
#include <string>

#include "base/fatal.h"
#include "base/streams.h"
#include "control/error_context.h"
#include "control/lifecycle.h"
#include "control/program.h"

namespace control {

class RunTimeError : public base::Fatal {
public:
    // Ends the current DOS process with exit code 1 from inside a host call;
    // it unwinds and never returns.
    using EndProcess = std::function<void()>;

    RunTimeError(base::StandardStreams& streams, Program& program, const ErrorContext& context,
                 Lifecycle& lifecycle, EndProcess end_process)
        : streams_(streams), program_(program), context_(context), lifecycle_(lifecycle),
          end_process_(std::move(end_process)) {}

    [[noreturn]] void saerror(const std::string& message) override;
    // Flushes the streams and ends the current process at once.
    [[noreturn]] void raw_terminate();

private:
    base::StandardStreams& streams_;
    Program& program_;
    const ErrorContext& context_;
    Lifecycle& lifecycle_;
    EndProcess end_process_;
};

}  // namespace control
