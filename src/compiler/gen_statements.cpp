// Code for statements.
#include "compiler/codegen.h"

#include <stdexcept>

#include "compiler/line_scan.h"
#include "compiler/type_rules.h"

namespace compiler {

using namespace x86;

namespace {
constexpr int kNoPath = -2;  // merging the line states of paths: none has arrived yet

// A literal, or a let whose value is one.
bool is_constant_int(const Expr* e, int16_t& value) {
    if (e && e->kind == ExprKind::Name && as<NameExpr>(e)->symbol && as<NameExpr>(e)->symbol->constant)
        e = as<NameExpr>(e)->symbol->constant;
    // Only an int literal node passes. A let whose value is another name or an expression fails
    // too and is evaluated at run time; value then stays as the caller set it.
    if (!e || e->kind != ExprKind::Int) return false;
    value = as<IntLit>(e)->value;
    return true;
}
}  // namespace

// Combines the line states of paths that meet at a label. line_ is what the compiler knows, at
// this point of the code, about the run-time line cell: a line number, or -1 when it cannot tell.
// The first path replaces kNoPath; after a disagreement the result stays -1. Arrivals 12, 12, 15
// give 12, 12, -1.
void CodeGen::merge_line(int& into, int other) const {
    if (into == kNoPath) into = other;
    else if (into != other) into = -1;
}

// Restoring the depth hands the block's frame slots back, so blocks that follow one another share
// them. Code that needs a body's variables after it, as repeat's condition does, cannot use this.
void CodeGen::block(Block b) {
    const uint16_t depth = frame_.depth;
    for (const Stmt* s : b) statement(s);
    frame_.depth = depth;  // the block's variables end with it
}

void CodeGen::statement(const Stmt* s) {
    if (s->kind != StmtKind::Proc && s->kind != StmtKind::Class) trace(s->at.line);
    switch (s->kind) {
    case StmtKind::Var: var(as<VarStmt>(s)); break;
    case StmtKind::Assign: assign(as<AssignStmt>(s)); break;
    case StmtKind::Call: {
        const CallExpr* c = as<CallStmt>(s)->call;
        call(c);
        // A PID result is left on the stack and has to come off to keep SP in step; a word result
        // in AX needs nothing.
        if (is_pid(c->type)) drop(layout::kPidSize);  // a result nobody uses
        break;
    }
    case StmtKind::If: if_(as<IfStmt>(s)); break;
    case StmtKind::While: while_(as<WhileStmt>(s)); break;
    case StmtKind::Repeat: repeat(as<RepeatStmt>(s)); break;
    case StmtKind::ForRange: for_range(as<ForRangeStmt>(s)); break;
    case StmtKind::ForIn: for_in(as<ForInStmt>(s)); break;
    case StmtKind::Case: case_(as<CaseStmt>(s)); break;
    case StmtKind::Break:
        // The state is recorded at the jump, because end_loop otherwise sees only the state of the
        // loop's ordinary exit.
        merge_line(loops_.back().line_at_done, line_);
        as_.jmp(loops_.back().done);
        break;
    case StmtKind::Continue:
        // loop_body binds next on the promise that the head's line is in the cell, so a continue
        // in any other state stores it first. A head of -1 promises nothing.
        if (loops_.back().head >= 0 && line_ != loops_.back().head) note_line(uint32_t(loops_.back().head));
        as_.jmp(loops_.back().next);
        break;
    case StmtKind::Return: return_(as<ReturnStmt>(s)); break;
    case StmtKind::Abort: standard("_abort", s->at); break;
    case StmtKind::Write: write(as<WriteStmt>(s)); break;
    case StmtKind::Delete: break;  // tables: refused by the checker
    case StmtKind::Proc:
    case StmtKind::Class: break;   // procedures are generated on their own; classes are constants
    }
}

// Takes the value from where its expression left it: a PID on top of the stack from object(), a
// word in AX from word(). It must follow that code before either changes.
void CodeGen::store(const Storage& target, TypeId type) {
    const Mem m = place(target);
    if (is_pid(type)) pop_pid_to(m);
    else as_.mov(m, AX);
}

void CodeGen::var(const VarStmt* s) {
    Symbol* sym = s->symbol;
    if (is_pid(sym->type)) object(s->init);
    else word(s->init);
    // The slot is taken only after the initializer's code and stays the variable's until the
    // enclosing block restores the depth.
    sym->storage = allocate(size_of(sym->type));
    store(sym->storage, sym->type);
}

void CodeGen::assign(const AssignStmt* s) {
    switch (s->target->kind) {
    case ExprKind::Name: {
        const Symbol* sym = as<NameExpr>(s->target)->symbol;
        const Mem m = place(sym->storage);
        // x = x + y and x = x - y change the variable in place.
        if (s->value->kind == ExprKind::Binary && sym->type == types::kInt) {
            auto* b = as<BinaryExpr>(s->value);
            Operand by;
            // Only a variable on the left qualifies: n = n + 1 becomes one add to memory, n = 1 +
            // n takes the general path below.
            if ((b->op == BinaryOp::Add || b->op == BinaryOp::Sub) && b->left->kind == ExprKind::Name &&
                as<NameExpr>(b->left)->symbol == sym && simple(b->right, by)) {
                const Alu op = b->op == BinaryOp::Add ? Add : Sub;
                if (by.immediate) {
                    if (by.value != 0) as_.alu(op, m, int16_t(by.value));
                } else {
                    // An x86 add or subtract cannot have two memory operands, so the right side
                    // goes through AX.
                    as_.mov(AX, by.mem);
                    as_.alu(op, m, AX);
                }
                return;
            }
        }
        if (is_pid(sym->type)) object(s->value);
        else word(s->value);
        store(sym->storage, sym->type);
        return;
    }
    // Element and field targets receive the value as an unevaluated expression; their routines
    // generate its code too.
    case ExprKind::Index: index_write(as<IndexExpr>(s->target), s->value); return;
    case ExprKind::Field: field_write(as<FieldExpr>(s->target), s->value); return;
    default: return;
    }
}

// Each condition jumps to the next arm when false. The last arm of an if without else jumps
// straight to end instead, and its body falls through to the same place.
void CodeGen::if_(const IfStmt* s) {
    const Label end = as_.new_label();
    int at_end = kNoPath;
    for (size_t i = 0; i < s->arms.size(); ++i) {
        const IfArm& arm = s->arms[i];
        const bool falls_to_end = i + 1 == s->arms.size() && !s->has_else;
        const Label next = falls_to_end ? end : as_.new_label();
        branch(arm.condition, false, next);
        const int after_condition = line_;
        block(arm.body);
        merge_line(at_end, line_);
        if (falls_to_end) {
            merge_line(at_end, after_condition);  // the condition's false path
        } else {
            as_.jmp(end);
            as_.bind(next);
            // The next arm is reached only from this condition's false jump, so it starts from the
            // state after the condition, not after the body just generated.
            line_ = after_condition;
        }
    }
    if (s->has_else) {
        block(s->otherwise);
        merge_line(at_end, line_);
    }
    as_.bind(end);
    line_ = at_end;
}

// Chooses the line state that holds each time the loop's body is entered, by scanning the loop
// before its code is generated. With a single line in the loop, say 14, that line is stored once
// ahead of it and 14 returned; with several, -1 makes no promise.
int CodeGen::loop_line(const Stmt* loop_stmt, Block body, const Expr* cond) {
    if (options_.trace) return -1;  // every line of a traced loop stores its own
    LineScan scan;
    if (cond) scan.expression(cond, types_);
    // for-in fetches its element inside the loop at the loop's own line, so that line counts along
    // with the body's.
    if (loop_stmt->kind == StmtKind::ForIn) scan.add(loop_stmt->at.line);
    scan.statements(body, types_);
    if (scan.line == LineScan::kSeveral) return -1;
    if (scan.line == LineScan::kNone) return line_;  // nothing in the loop touches the cell
    note_line(uint32_t(scan.line));                  // the one line, once before the loop
    return scan.line;
}

void CodeGen::while_(const WhileStmt* s) {
    // The condition stands after the body: one jump an iteration.
    const int head = loop_line(s, s->body, s->condition);
    const Label body = as_.new_label(), next = as_.new_label(), done = as_.new_label();
    as_.jmp(next);
    loop_body({body, next, done, head}, s->body, s->at.line, false);
    branch(s->condition, true, body);
    // The jump back to body relies on the state loop_line foresaw. If the scan and the generated
    // code disagree, compilation stops here.
    if (head >= 0 && line_ != head) throw std::logic_error("a loop's line state changed in its condition");
    end_loop(done);
}

// Entry falls straight into the body, so it runs at least once; the branch goes back while the
// condition is false.
void CodeGen::repeat(const RepeatStmt* s) {
    const int head = loop_line(s, s->body, s->condition);
    const Label body = as_.new_label(), next = as_.new_label(), done = as_.new_label();
    const uint16_t depth = frame_.depth;
    loop_body({body, next, done, head}, s->body, s->until_at.line, true);  // the condition sees the body's names
    branch(s->condition, false, body);
    if (head >= 0 && line_ != head) throw std::logic_error("a loop's line state changed in its condition");
    // The body's slots are released only after the condition's code has used them.
    frame_.depth = depth;
    end_loop(done);
}

// Emits the body and binds next, leaving the loop's entry on loops_. The caller then adds its test
// or step and must finish with end_loop, which pops that entry. before_body's code runs at the
// start of each iteration.
void CodeGen::loop_body(const LoopLabels& l, Block b, uint32_t line, bool keep_names,
                        const std::function<void()>& before_body) {
    as_.bind(l.body);
    // The body is entered both from above and by the jump back, so only what the head promises may
    // be assumed.
    line_ = l.head;
    if (before_body) before_body();
    loops_.push_back({l.next, l.done, l.head, kNoPath});
    if (keep_names) {
        for (const Stmt* st : b) statement(st);
    } else {
        block(b);
    }
    // Every way into `next` arrives with the head's line state.
    if (l.head >= 0 && line_ != l.head) note_line(uint32_t(l.head));
    as_.bind(l.next);
    line_ = l.head;
    traced_line_ = 0;
    trace(line);
}

void CodeGen::end_loop(Label done) {
    int after = line_;
    merge_line(after, loops_.back().line_at_done);
    loops_.pop_back();
    as_.bind(done);
    line_ = after;
}

void CodeGen::for_range(const ForRangeStmt* s) {
    const uint16_t depth = frame_.depth;
    word(s->from);
    // The start value is in the variable before the limit and step are evaluated.
    s->symbol->storage = allocate(2);
    const Mem i = place(s->symbol->storage);
    as_.mov(i, AX);

    // The last value and the step are evaluated once, before the loop.
    int16_t to_value = 0, step = 1;
    const bool to_constant = is_constant_int(s->to, to_value);
    Mem to{};
    if (!to_constant) {
        word(s->to);
        to = place(allocate(2));
        as_.mov(to, AX);
    }
    // A missing step counts as the constant 1 set above.
    const bool step_constant = !s->step || is_constant_int(s->step, step);
    Mem by{};
    if (!step_constant) {
        word(s->step);
        by = place(allocate(2));
        as_.mov(by, AX);
    }
    auto compare_to = [&](Reg r) {
        if (to_constant) as_.alu(Cmp, r, to_value);
        else as_.alu(Cmp, r, to);
    };

    // next is where continue lands, so it still advances the variable.
    const Label body = as_.new_label(), next = as_.new_label(), done = as_.new_label();
    // Past the last value: beyond it in the step's direction.
    auto leave_past_limit = [&]() {
        // Expects the candidate value in AX. A constant step fixes the direction now; otherwise
        // the sign of the step is tested at run time, choosing G for upward and L for downward.
        if (step_constant) {
            compare_to(AX);
            as_.jcc(step > 0 ? G : L, done);
            return;
        }
        const Label down = as_.new_label(), go = as_.new_label();
        as_.alu(Cmp, by, int16_t(0));
        as_.jcc(L, down);
        compare_to(AX);
        as_.jcc(G, done);
        as_.jmp(go);
        as_.bind(down);
        compare_to(AX);
        as_.jcc(L, done);
        as_.bind(go);
    };
    if (!step_constant || step == 0) {
        // A step of 0 would never end: the run-time error at the loop's line.
        const Label nonzero = as_.new_label();
        // A constant 0 needs no test, so the error is emitted unconditionally. Either way it comes
        // before the range test, so a step of 0 is an error even for an empty range.
        if (!step_constant) {
            as_.alu(Cmp, by, int16_t(0));
            as_.jcc(NE, nonzero);
        }
        run_time_error("for loop step is 0", s->at);
        as_.bind(nonzero);
    }
    // The first test: nothing runs when the range is empty.
    as_.mov(AX, i);
    leave_past_limit();

    const int head = loop_line(s, s->body, nullptr);
    loop_body({body, next, done, head}, s->body, s->at.line, false);
    // The next value, without wrapping past either end of the int range.
    as_.mov(AX, i);
    if (step_constant && (step == 1 || step == -1)) {
        // Comparing before stepping keeps a limit of 32767 from wrapping: at 32767 the loop leaves
        // instead of incrementing to -32768.
        compare_to(AX);
        as_.jcc(step == 1 ? GE : LE, done);
        if (step == 1) as_.inc(AX);
        else as_.dec(AX);
        as_.mov(i, AX);
    } else {
        if (step_constant) as_.alu(Add, AX, step);
        else as_.alu(Add, AX, by);
        // Must directly follow the add, whose overflow flag it reads: 32000 plus a step of 1000
        // passes 32767 and ends the loop. Without overflow the new value is still checked before
        // it is stored: 1 to 10 by 4 runs 1, 5, 9 and leaves at 13.
        as_.jcc(O, done);
        leave_past_limit();
        as_.mov(i, AX);
    }
    as_.jmp(body);
    end_loop(done);
    frame_.depth = depth;
}

// Walks the indexes from lower to upper bound. The sequence's PID and both bounds are taken once
// and kept in the frame, so the body cannot change which sequence is walked or how far.
void CodeGen::for_in(const ForInStmt* s) {
    const uint16_t depth = frame_.depth;
    const bool is_string = s->sequence->type == types::kString;
    object(s->sequence);
    const Mem v = place(allocate(layout::kPidSize));
    pop_pid_to(v);
    const Mem i = place(allocate(2));
    const Mem upper = place(allocate(2));
    if (is_string) {
        as_.mov(AX, uint16_t(1));
    } else {
        push_pid_at(v);
        push(AX);
        standard("_lwbop", s->at);
        // 18 bytes: the 16 of the PID and the leading word.
        drop(18);
    }
    as_.mov(i, AX);
    push_pid_at(v);
    push(AX);
    standard("_upbop", s->at);
    drop(18);
    as_.mov(upper, AX);
    const Label body = as_.new_label(), next = as_.new_label(), done = as_.new_label();
    as_.mov(AX, i);
    as_.alu(Cmp, AX, upper);
    // An upper bound below the lower one skips the loop before any element is fetched.
    as_.jcc(G, done);

    // Allocated outside the body's block, so the slot outlives each iteration's own variables.
    s->symbol->storage = allocate(size_of(s->symbol->type));
    const int head = loop_line(s, s->body, nullptr);
    loop_body({body, next, done, head}, s->body, s->at.line, false, [&] {
        // The element as the loop reaches it.
        push_pid_at(v);
        push(i);
        element_of_pushed(s->sequence->type, s->symbol->type, s->at);
        store(s->symbol->storage, s->symbol->type);
    });
    as_.mov(AX, i);
    as_.alu(Cmp, AX, upper);
    // Leaving at the upper bound before the increment keeps the index in range and from wrapping.
    as_.jcc(GE, done);
    as_.inc(AX);
    as_.mov(i, AX);
    as_.jmp(body);
    end_loop(done);
    frame_.depth = depth;
}

// Emits all the comparisons first, then the arms. Labels are tested in order, so the first match
// wins. No entry goes on loops_, so a break in an arm leaves the enclosing loop.
void CodeGen::case_(const CaseStmt* s) {
    const Label end = as_.new_label(), otherwise = as_.new_label();
    std::vector<Label> arms;
    for (size_t k = 0; k < s->arms.size(); ++k) arms.push_back(as_.new_label());
    const uint16_t depth = frame_.depth;
    if (s->subject->type == types::kString) {
        object(s->subject);
        const Mem subject = place(allocate(layout::kPidSize));
        pop_pid_to(subject);
        for (size_t k = 0; k < s->arms.size(); ++k) {
            for (const Expr* label : s->arms[k].labels) {
                // The subject is pushed again for each label because drop removes both operands:
                // two PIDs and the leading word, 34 bytes. A result of 0 means equal.
                push_pid_at(subject);
                literal(as<StringLit>(label));
                push(AX);
                standard("_compstr", s->at);
                drop(34);
                as_.test(AX, AX);
                as_.jcc(E, arms[k]);
            }
        }
    } else {
        word(s->subject);
        for (size_t k = 0; k < s->arms.size(); ++k)
            for (const Expr* label : s->arms[k].labels) {
                // A compare leaves AX intact, so the subject is loaded once for all labels.
                as_.alu(Cmp, AX, as<IntLit>(label)->value);
                as_.jcc(E, arms[k]);
            }
    }
    as_.jmp(otherwise);
    const int dispatched = line_;
    int at_end = kNoPath;
    for (size_t k = 0; k < s->arms.size(); ++k) {
        as_.bind(arms[k]);
        // Every arm is entered from the dispatch, not from the arm before it.
        line_ = dispatched;
        block(s->arms[k].body);
        merge_line(at_end, line_);
        as_.jmp(end);
    }
    as_.bind(otherwise);
    line_ = dispatched;
    // With no otherwise statements this emits nothing, and an unmatched subject goes straight to
    // end.
    block(s->otherwise);
    merge_line(at_end, line_);
    as_.bind(end);
    line_ = at_end;
    frame_.depth = depth;
}

void CodeGen::return_(const ReturnStmt* s) {
    if (s->value) {
        if (is_pid(s->value->type)) {
            object(s->value);
            // A PID result goes to its place in the frame at result_offset from BP; a word result
            // stays in AX through the jump to the exit.
            pop_pid_to(at_bp(frame_.result_offset));
        } else {
            word(s->value);
        }
    }
    as_.jmp(frame_.exit);
}

// Each item becomes a library call of its own, with the file pushed again. A file expression is
// still evaluated only once, ahead of the first item.
void CodeGen::write(const WriteStmt* s) {
    // The file: standard output (1), or the file expression, kept in the frame
    // unless it is a variable already.
    const uint16_t depth = frame_.depth;
    Operand file;
    if (!s->file) {
        file.immediate = true;
        file.value = 1;
    } else if (!simple(s->file, file)) {
        word(s->file);
        file.mem = place(allocate(2));
        as_.mov(file.mem, AX);
    }
    auto push_operand = [&](const Operand& o) {
        if (o.immediate) {
            as_.mov(AX, o.value);
            push(AX);
        } else {
            push(o.mem);
        }
    };
    auto push_int = [&](const Expr* e) {
        // An omitted width or spaces is passed as 0.
        if (e) word(e);
        else as_.alu(Xor, AX, AX);
        push(AX);
    };
    for (const WriteItem& item : s->items) {
        const TypeId t = item.value->type;
        push_operand(file);
        std::string_view name;
        uint16_t bytes;
        if (is_pid(t)) {
            object(item.value);
            as_.alu(Xor, AX, AX);
            push(AX);  // width, not used
            push(AX);  // spaces, not used
            name = t == types::kString ? "_writes" : "_writep";
            // File 2, PID 16, width 2, spaces 2 and leading word 2; for a word item the value
            // takes 2 instead of 16, giving 10. These must match the pushes, or SP drifts with
            // each item.
            bytes = 24;
        } else {
            word(item.value);
            push(AX);
            push_int(item.width);
            push_int(item.spaces);
            name = t == types::kBool ? "_writeb" : "_writei";
            bytes = 10;
        }
        push(AX);  // leading word
        standard(name, item.value->at);
        drop(bytes);
    }
    frame_.depth = depth;
}

}  // namespace compiler
