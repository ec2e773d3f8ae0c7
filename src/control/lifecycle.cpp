// The order of program initialisation and termination.
#include "control/lifecycle.h"

namespace control {

namespace {
// Runs the attached steps of a program's start and end in their fixed order, each finishing before
// the next begins.
void run(const Step& step) {
    if (step) step();
}
}  // namespace

void Lifecycle::initialise(platform::FarPtr pid_register, platform::FarPtr line_cell) {
    // Recorded before the steps run, so a run-time error raised in one of them can read the line
    // and reach terminate().
    program_.record_cells(pid_register, line_cell);
    program_.set_return_code(-1);
    run(initialisation.open_store);
    run(initialisation.reset_input);
    run(initialisation.clear_character_cache);
    run(initialisation.install_divide_handler);
    run(initialisation.reset_code_segments);
}

void Lifecycle::terminate() {
    run(termination.restore_divide_vector);
    run(termination.release_code_segments);
    run(termination.heapend);
    run(termination.close_store);
}

}  // namespace control
