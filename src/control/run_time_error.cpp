// The run-time error report and the single termination it runs.
#include "control/run_time_error.h"

#include <stdexcept>

namespace control {

void RunTimeError::saerror(const std::string& message) {
    const int16_t line = program_.current_line();
    auto& err = streams_.err;
    // Detail lines written before the error stand before its report, also
    // when both streams lead into one file.
    streams_.out.flush();
    err.printf("\nBrindle Run time library error:\n\t %s\nline %d\n", message.c_str(), line);
    err.printf("%s %x\n", context_.name().c_str(), unsigned(context_.block().off));

    if (!program_.cells_known()) {
        // No program has registered: there is no line and nothing to
        // terminate. The error must still not pass for success, so the
        // host's exit code is that of the ended process.
        program_.set_return_code(1);
    } else if (program_.return_code() != line) {
        program_.set_return_code(line);
        lifecycle_.terminate();
    }
    raw_terminate();
}

void RunTimeError::raw_terminate() {
    streams_.flush();
    end_process_();
    throw std::logic_error("the raw terminate returned");
}

}  // namespace control
