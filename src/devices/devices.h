// The devices area: the mouse through the PC's mouse driver (INT 33h) and
// the mathematical functions, as standard procedures with the library
// parameter-block shape (+0..+9 the linkage area, never read; the operand
// or the result from +10).
//
//   _mousepres  INT 33h AX=0 (reset): 1 at +10 when AX comes back non-zero
//   _mouseshow  AX=1; _mousehide AX=2 (nothing read or returned; only AX
//               changes besides what the driver changes)
//   _mousex     AX=3: CX at +10; _mousey DX; _mousebut BX
//   _SIN _COS _TAN _ATAN _EXP _LN _SQRT
//               the real at +10..+17, replaced by the result
//   _TRUNCATE   the real at +10..+17; the integer at +16, its top word
//
// Every mouse call raises its own interrupt through the vector table, so
// the driver's state (fed by the terminal's mouse reports) is sampled anew
// each time. A domain error of a function writes "<name>: <kind> error"
// and a line end to standard error and returns its substitute value.
#pragma once

#include "base/streams.h"
#include "linker/procedure_table.h"
#include "platform/machine.h"

namespace devices {

class Devices {
public:
    Devices(platform::Machine& machine, base::OutputStream& standard_error)
        : machine_(machine), standard_error_(standard_error) {}
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    void define_procedures(linker::ProcedureTable& table);

private:
    // AX = function, INT 33h.
    void mouse_driver(uint16_t function);
    void define_mouse(linker::ProcedureTable& table);
    void define_maths(linker::ProcedureTable& table);

    platform::Machine& machine_;
    base::OutputStream& standard_error_;
};

}  // namespace devices
