// Which lines a loop can store in the line-number cell. Code generation
// notes a line only before an operation that can end in a run-time error
// (a standard procedure, a division, a call); when every such operation of
// a loop stands on one line and no call of the program's own procedures
// (which store their own lines) is among them, the loop stores that line
// once before it starts instead of once an iteration.
#pragma once

#include <cstdint>

#include "compiler/ast.h"
#include "compiler/types.h"

namespace compiler {

struct LineScan {
    static constexpr int kNone = 0;       // no operation that notes a line
    static constexpr int kSeveral = -1;   // several lines, or a procedure call

    // kNone, kSeveral, or the one line.
    int line = kNone;

    void add(uint32_t l);
    void several() { line = kSeveral; }
    void statements(Block b, const Types& types);
    void statement(const Stmt* s, const Types& types);
    void expression(const Expr* e, const Types& types);
};

}  // namespace compiler
