// The standard procedures of run-time control, over their parameter blocks:
//   _saerror    0: address of the message
//   _defpidreg  0: leading word, 2: PID register address, 6: line cell address
//   _defcseg    0: leading word, 2: the code-segment word
//   _abort, _trace, _terminate, Returncode: no operands (Returncode's result in AX)
#include "control/control.h"

#include "linker/emulated_text.h"
#include "linker/param_block.h"

namespace control {

namespace {
constexpr uint16_t kMessage = 0;
constexpr uint16_t kPidRegister = 2;
constexpr uint16_t kLineCell = 6;
constexpr uint16_t kCodeSegmentWord = 2;
}  // namespace

void Control::define_procedures(linker::ProcedureTable& table) {
    table.define("_saerror", [this] {
        const linker::ParamBlock block(machine_);
        run_time_error.saerror(linker::read_text(machine_.memory(), block.far(kMessage)));
    });
    table.define("_abort", [this] { run_time_error.saerror("abort called"); });
    table.define("_trace", [this] { tracer.trace(); });
    table.define("_defpidreg", [this] {
        const linker::ParamBlock block(machine_);
        lifecycle.initialise(block.far(kPidRegister), block.far(kLineCell));
    });
    table.define("_defcseg", [this] {
        lifecycle.code_segment_word = linker::ParamBlock(machine_).word(kCodeSegmentWord);
    });
    table.define("_terminate", [this] { lifecycle.terminate(); });
    table.define("Returncode", [this] {
        machine_.cpu().set(platform::cpu::AX, uint16_t(program.return_code()));
    });
}

}  // namespace control
