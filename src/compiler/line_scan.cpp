// The lines a loop's operations note. It errs on the side of kSeveral: a
// construct it does not know to be free of standard procedures counts with
// its line.
#include "compiler/line_scan.h"

#include "compiler/symbols.h"
#include "compiler/type_rules.h"

namespace compiler {

// The result only moves from kNone to one line to kSeveral, so the order of the walk does not
// matter. Adding 7 twice keeps 7; a 9 after that gives kSeveral for good.
void LineScan::add(uint32_t l) {
    if (line == kSeveral) return;
    if (line == kNone) line = int(l);
    else if (line != int(l)) line = kSeveral;
}

void LineScan::statements(Block b, const Types& types) {
    for (const Stmt* s : b) {
        // Nothing can change kSeveral any more, so the rest of the block need not be walked.
        if (line == kSeveral) return;
        statement(s, types);
    }
}

// Most statements add no line themselves and count only through their expressions and nested
// blocks. Storing into an index, for example, counts because the target is walked as an Index
// expression.
void LineScan::statement(const Stmt* s, const Types& types) {
    switch (s->kind) {
    case StmtKind::Var: expression(as<VarStmt>(s)->init, types); break;
    case StmtKind::Assign:
        expression(as<AssignStmt>(s)->target, types);
        expression(as<AssignStmt>(s)->value, types);
        break;
    case StmtKind::Call: expression(as<CallStmt>(s)->call, types); break;
    case StmtKind::If:
        for (const IfArm& a : as<IfStmt>(s)->arms) {
            expression(a.condition, types);
            statements(a.body, types);
        }
        statements(as<IfStmt>(s)->otherwise, types);
        break;
    case StmtKind::While:
        expression(as<WhileStmt>(s)->condition, types);
        statements(as<WhileStmt>(s)->body, types);
        break;
    case StmtKind::Repeat:
        statements(as<RepeatStmt>(s)->body, types);
        expression(as<RepeatStmt>(s)->condition, types);
        break;
    case StmtKind::ForRange: {
        auto* f = as<ForRangeStmt>(s);
        expression(f->from, types);
        expression(f->to, types);
        if (f->step) {
            expression(f->step, types);
            add(s->at.line);  // the check of a step of 0
        }
        statements(f->body, types);
        break;
    }
    case StmtKind::Case: {
        auto* c = as<CaseStmt>(s);
        expression(c->subject, types);
        // A string subject counts at the line of the case statement itself, apart from whatever
        // the subject and labels add.
        if (c->subject->type == types::kString) add(s->at.line);
        for (const CaseArm& a : c->arms) {
            for (const Expr* l : a.labels) expression(l, types);
            statements(a.body, types);
        }
        statements(c->otherwise, types);
        break;
    }
    case StmtKind::Return:
        if (as<ReturnStmt>(s)->value) expression(as<ReturnStmt>(s)->value, types);
        break;
    case StmtKind::Write: {
        auto* w = as<WriteStmt>(s);
        if (w->file) expression(w->file, types);
        for (const WriteItem& i : w->items) {
            expression(i.value, types);
            add(i.value->at.line);
            if (i.width) expression(i.width, types);
            if (i.spaces) expression(i.spaces, types);
        }
        break;
    }
    // The body of a nested procedure or class is not walked, so its lines do not count for the
    // loop around it.
    case StmtKind::Break: case StmtKind::Continue: case StmtKind::Proc: case StmtKind::Class:
        break;
    default: add(s->at.line); break;  // abort, for-in, delete
    }
    // A for-in has its own line added by the default above; its sequence and body still have to be
    // walked here.
    if (s->kind == StmtKind::ForIn) {
        expression(as<ForInStmt>(s)->sequence, types);
        statements(as<ForInStmt>(s)->body, types);
    }
}

void LineScan::expression(const Expr* e, const Types& types) {
    if (line == kSeveral) return;
    switch (e->kind) {
    // These leaves add no line. A string literal is a leaf as well, but counts further down.
    case ExprKind::Int: case ExprKind::Bool: case ExprKind::Nil: case ExprKind::Name: case ExprKind::Real:
        return;
    case ExprKind::Unary: expression(as<UnaryExpr>(e)->operand, types); return;
    case ExprKind::Binary: {
        auto* b = as<BinaryExpr>(e);
        expression(b->left, types);
        expression(b->right, types);
        // Operands that are not held as PIDs add no line for most operators: `a + b` on integers
        // is free, while `a / b` counts through Div. One operand held as a PID is enough to make
        // any operator count.
        const bool words = !held_as_pid(types, b->left->type) && !held_as_pid(types, b->right->type);
        if (b->op == BinaryOp::Div || b->op == BinaryOp::Rem || b->op == BinaryOp::Concat || !words)
            add(e->at.line);
        return;
    }
    case ExprKind::Call: {
        auto* c = as<CallExpr>(e);
        for (const Expr* a : c->args) expression(a, types);
        // The arguments are walked in either case. A null callee, or one that is not a Procedure
        // symbol, counts as a single operation at the line of the call.
        if (c->callee && c->callee->kind == SymbolKind::Procedure) several();
        else add(e->at.line);
        return;
    }
    case ExprKind::Index:
        expression(as<IndexExpr>(e)->base, types);
        expression(as<IndexExpr>(e)->index, types);
        add(e->at.line);
        return;
    case ExprKind::Field:
        expression(as<FieldExpr>(e)->base, types);
        add(e->at.line);
        return;
    case ExprKind::Vector:
        // Elements are walked before the vector's own line is added, so a string element on
        // another line than the vector's position already gives kSeveral.
        for (const Expr* x : as<VectorExpr>(e)->elements) expression(x, types);
        add(e->at.line);
        return;
    case ExprKind::Is:
    case ExprKind::As:
        expression(as<ClassTestExpr>(e)->value, types);
        add(e->at.line);
        return;
    case ExprKind::String:
    case ExprKind::Table:
        add(e->at.line);
        return;
    }
}

}  // namespace compiler
