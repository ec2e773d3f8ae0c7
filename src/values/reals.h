// Real arithmetic: the procedures that add, subtract, multiply, divide,
// negate and compare the 8-byte IEEE doubles on the compiled program's
// operand stack, and widen an integer operand into a real. They work on
// the parameter block in place and record no error context.
#pragma once

#include "base/fatal.h"
#include "linker/procedure_table.h"
#include "platform/machine.h"

namespace values {

class Reals {
public:
    Reals(platform::Machine& machine, base::Fatal& fatal) : machine_(machine), fatal_(fatal) {}

    // Attaches `_plusr`, `_minusr`, `_timesr`, `_divr`, `_negopr`,
    // `_compopr`, `_float_top` and `_float_lower`.
    void define(linker::ProcedureTable& table);

    void plusr();
    void minusr();
    void timesr();
    void divr();
    void negopr();
    void compopr();
    void float_top();
    void float_lower();

private:
    // left op right, written over the left operand.
    template <typename Op>
    void arithmetic(Op op);

    platform::Machine& machine_;
    base::Fatal& fatal_;
};

}  // namespace values
