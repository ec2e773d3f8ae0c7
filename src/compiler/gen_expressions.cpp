// Code for expressions: words into AX, objects pushed as 16 bytes, and
// conditions as jumps.
#include "compiler/codegen.h"
#include "compiler/type_rules.h"

namespace compiler {

using namespace x86;

namespace {
// Turns checked expression trees into 8086 code under one convention: words end in AX, 16-byte
// objects on top of the stack, conditions as a jump or a fall-through. word, object and branch
// switch on the node kind and recurse into each other; value chooses between the first two by
// type, and simple spots operands that need no evaluation. Pushes and drops must balance as
// emitted, because later offsets from SP depend on them. line_ follows the emitted code too, so
// where two paths meet it must be true for both.
constexpr int kNoPath = -2;

// Gives the shift for 2 up to 16384, so 8 gives 3. The result 0 means no shift applies, which
// covers 1, 0 and negative values; 32768 does not fit an int16_t.
int power_of_two(int16_t v) {
    for (int k = 1; k < 15; ++k)
        if (v == (1 << k)) return k;
    return 0;
}

// The conditions are the signed ones, since ints are signed words. Ge falls to the default, so
// callers must pass a comparison.
Cond condition_of(BinaryOp op) {
    switch (op) {
    case BinaryOp::Eq: return E;
    case BinaryOp::Ne: return NE;
    case BinaryOp::Lt: return L;
    case BinaryOp::Le: return LE;
    case BinaryOp::Gt: return G;
    default: return GE;
    }
}

bool is_comparison(BinaryOp op) {
    return op == BinaryOp::Eq || op == BinaryOp::Ne || op == BinaryOp::Lt || op == BinaryOp::Le ||
           op == BinaryOp::Gt || op == BinaryOp::Ge;
}

// Such a name has a cell of its own, which lets callers test it or pass its address without
// pushing a copy.
bool is_variable(const Expr* e) {
    return e->kind == ExprKind::Name && as<NameExpr>(e)->symbol &&
           as<NameExpr>(e)->symbol->kind == SymbolKind::Variable;
}
}  // namespace

// ---- operands ----------------------------------------------------------------

bool CodeGen::simple(const Expr* e, Operand& out) const {
    // A let of a literal is that literal.
    if (e->kind == ExprKind::Name && as<NameExpr>(e)->symbol && as<NameExpr>(e)->symbol->constant &&
        as<NameExpr>(e)->symbol->constant->kind != ExprKind::String)
        e = as<NameExpr>(e)->symbol->constant;
    switch (e->kind) {
    case ExprKind::Int: out = {true, uint16_t(as<IntLit>(e)->value), {}}; return true;
    case ExprKind::Bool: out = {true, uint16_t(as<BoolLit>(e)->value ? 1 : 0), {}}; return true;
    case ExprKind::Nil:
        // Nil is one word only as a file; as a reference it is 16 bytes and cannot be an operand.
        if (e->type != types::kFile) return false;
        out = {true, 0xFFFF, {}};  // the file of a failed open
        return true;
    case ExprKind::Name:
        // A variable held as a PID spans eight words, too many for one instruction's operand.
        if (!is_variable(e) || is_pid(e->type)) return false;
        out = {false, 0, place(as<NameExpr>(e)->symbol->storage)};
        return true;
    default: return false;
    }
}

void CodeGen::load_variable(const Symbol* s) { as_.mov(AX, place(s->storage)); }
void CodeGen::push_variable(const Symbol* s) { push_pid_at(place(s->storage)); }

void CodeGen::push_pid_at(Mem m) {
    for (int k = 7; k >= 0; --k) push(offset(m, int16_t(2 * k)));  // the first word lowest
}

// The reverse of push_pid_at: the word at SP is word 0, so the cell is filled upward.
void CodeGen::pop_pid_to(Mem m) {
    for (int k = 0; k < 8; ++k) pop(offset(m, int16_t(2 * k)));
}

void CodeGen::push_pid_register() { push_pid_at(absolute(layout::kPidRegister)); }

void CodeGen::nil_object() {
    as_.alu(Xor, AX, AX);
    for (int k = 0; k < 8; ++k) push(AX);
}

// Copies SP to SI because the 8086 cannot address memory through SP. ORing the eight words sets
// the zero flag only if all 16 bytes are zero, so one zero word does not count as nil. AX and SI
// are overwritten.
void CodeGen::test_nil_top(Label is_nil) {
    as_.mov(SI, SP);
    as_.mov(AX, at_si(0));
    for (int k = 1; k < 8; ++k) as_.alu(Or, AX, at_si(int16_t(2 * k)));
    as_.jcc(E, is_nil);
}

// ---- words -------------------------------------------------------------------

void CodeGen::word(const Expr* e) {
    switch (e->kind) {
    case ExprKind::Int:
    case ExprKind::Bool:
    case ExprKind::Nil: {
        Operand o;
        simple(e, o);
        if (o.value == 0) as_.alu(Xor, AX, AX);
        else as_.mov(AX, o.value);
        return;
    }
    case ExprKind::Name: load_variable(as<NameExpr>(e)->symbol); return;
    case ExprKind::Unary: {
        auto* u = as<UnaryExpr>(e);
        word(u->operand);
        // The other operator flips a bool with XOR 1, which works because bools are exactly 0 or
        // 1.
        if (u->op == UnaryOp::Neg) as_.neg(AX);
        else as_.alu(Xor, AX, int16_t(1));
        return;
    }
    case ExprKind::Binary: {
        auto* b = as<BinaryExpr>(e);
        if (!is_comparison(b->op) && b->op != BinaryOp::And && b->op != BinaryOp::Or) {
            arithmetic(b);
            return;
        }
        // Comparisons, `and` and `or` are compiled as jumps, and the code after the switch turns
        // the outcome into a word.
        break;  // a condition's value: below
    }
    case ExprKind::Call: call(as<CallExpr>(e)); return;
    case ExprKind::Index: index_read(as<IndexExpr>(e)); return;
    case ExprKind::Field: field_read(as<FieldExpr>(e)); return;
    default: break;
    }
    // true or false as 1 or 0
    const Label no = as_.new_label(), done = as_.new_label();
    // Falls through when the condition holds. Neither arm stores a line, so the state branch
    // leaves is still right at the end.
    branch(e, false, no);
    as_.mov(AX, uint16_t(1));
    as_.jmp(done);
    as_.bind(no);
    as_.alu(Xor, AX, AX);
    as_.bind(done);
}

void CodeGen::arithmetic(const BinaryExpr* e) {
    if (e->op == BinaryOp::Div || e->op == BinaryOp::Rem) {
        divide(e, e->op == BinaryOp::Rem);
        return;
    }
    Operand r, l;
    // With a simple right operand the left is computed straight into AX and nothing has to be
    // saved on the stack.
    if (simple(e->right, r)) {
        word(e->left);
        const int16_t v = int16_t(r.value);
        switch (e->op) {
        case BinaryOp::Add:
        case BinaryOp::Sub: {
            const Alu op = e->op == BinaryOp::Add ? Add : Sub;
            // Adding or subtracting 1 or -1 becomes INC or DEC: x - (-1) is an INC. A constant 0
            // emits nothing beyond the left operand.
            if (!r.immediate) as_.alu(op, AX, r.mem);
            else if (v == 1) op == Add ? as_.inc(AX) : as_.dec(AX);
            else if (v == -1) op == Add ? as_.dec(AX) : as_.inc(AX);
            else if (v != 0) as_.alu(op, AX, v);
            return;
        }
        default:  // Mul
            // Only the low word of the product is kept, so a shift gives the same result as IMUL:
            // times 8 shifts by 3. Times 1 needs no code.
            if (!r.immediate) as_.imul(r.mem);
            else if (v == 0) as_.alu(Xor, AX, AX);
            else if (int k = power_of_two(v)) as_.shl(AX, uint8_t(k));
            else if (v != 1) {
                // The 8086 has no IMUL with an immediate, so the factor goes through CX; DX is
                // overwritten by the high word.
                as_.mov(CX, uint16_t(v));
                as_.imul(CX);
            }
            return;
        }
    }
    if (simple(e->left, l)) {
        // Add and Sub share the ADD below once the right side is negated: for 10 - r with r = 3,
        // AX goes 3, -3, 7.
        word(e->right);
        if (e->op == BinaryOp::Sub) as_.neg(AX);  // l - r = -r + l
        if (e->op == BinaryOp::Mul) {
            if (l.immediate) {
                as_.mov(CX, l.value);
                as_.imul(CX);
            } else {
                as_.imul(l.mem);
            }
        } else if (l.immediate) {
            as_.alu(Add, AX, int16_t(l.value));
        } else {
            as_.alu(Add, AX, l.mem);
        }
        return;
    }
    word(e->left);
    // Evaluating the right operand may use any register, so the left waits on the stack. It
    // returns to AX with the right in CX, the order Sub needs.
    push(AX);
    word(e->right);
    as_.mov(CX, AX);
    pop(AX);
    switch (e->op) {
    case BinaryOp::Add: as_.alu(Add, AX, CX); break;
    case BinaryOp::Sub: as_.alu(Sub, AX, CX); break;
    default: as_.imul(CX); break;
    }
}

void CodeGen::divide(const BinaryExpr* e, bool remainder) {
    Operand r;
    // A constant divisor other than 0 cannot fail, so this path stores no line and needs no test
    // at run time. A constant 0 goes on to the general code.
    if (simple(e->right, r) && r.immediate && int16_t(r.value) != 0) {
        word(e->left);
        // The left operand is still evaluated for -1, even though the remainder is then 0 whatever
        // its value.
        if (int16_t(r.value) == -1) {
            // -32768 / -1 wraps to -32768 instead of faulting, as every int operation wraps.
            if (remainder) as_.alu(Xor, AX, AX);
            else as_.neg(AX);
            return;
        }
        as_.mov(CX, r.value);
        // IDIV divides DX:AX, so the sign of AX must first be spread into DX. It truncates toward
        // zero: -7 by 2 gives quotient -3 in AX and remainder -1 in DX.
        as_.cwd();
        as_.idiv(CX);  // cannot fault: the divisor is neither 0 nor -1
        if (remainder) as_.mov(AX, DX);
        return;
    }
    if (simple(e->right, r)) {
        word(e->left);
        if (r.immediate) as_.mov(CX, r.value);
        else as_.mov(CX, r.mem);
    } else {
        word(e->left);
        push(AX);
        word(e->right);
        as_.mov(CX, AX);
        pop(AX);
    }
    // Stored after both operands, whose code may change the cell, and before the jump, so both
    // paths leave the same line state.
    note_line(e->at.line);  // a divisor of 0 is the divide-error handler's run-time error
    const Label minus_one = as_.new_label(), done = as_.new_label();
    // -32768 / -1 would be 32768, which does not fit AX and raises the same interrupt as a divisor
    // of 0; hence -1 is kept away from IDIV.
    as_.alu(Cmp, CX, int16_t(-1));
    as_.jcc(E, minus_one);
    as_.cwd();
    as_.idiv(CX);
    if (remainder) as_.mov(AX, DX);
    as_.jmp(done);
    as_.bind(minus_one);
    if (remainder) as_.alu(Xor, AX, AX);
    else as_.neg(AX);
    as_.bind(done);
}

// ---- conditions ----------------------------------------------------------------

void CodeGen::branch(const Expr* e, bool when, Label target) {
    switch (e->kind) {
    case ExprKind::Bool:
        // A constant condition needs no test: it is a plain jump, or no code when it differs from
        // `when`.
        if (as<BoolLit>(e)->value == when) as_.jmp(target);
        return;
    case ExprKind::Unary:
        if (as<UnaryExpr>(e)->op == UnaryOp::Not) {
            // `not` costs no instruction; it swaps the outcome that jumps.
            branch(as<UnaryExpr>(e)->operand, !when, target);
            return;
        }
        break;
    case ExprKind::Binary: {
        auto* b = as<BinaryExpr>(e);
        if (b->op == BinaryOp::And || b->op == BinaryOp::Or) {
            // The right side runs only on one path, so the line state after
            // both is what the two paths have in common.
            const bool shortcut = b->op == BinaryOp::Or;  // or: true decides; and: false decides
            int after_left;
            // Here either side alone can decide the jump, as in `a or b` jumping on true, so both
            // aim at the target.
            if (when == shortcut) {
                branch(b->left, when, target);
                after_left = line_;
                branch(b->right, when, target);
            } else {
                // Here the left side can only rule the jump out: for `a and b` jumping on true, a
                // false `a` goes to skip, and otherwise `b` decides.
                const Label skip = as_.new_label();
                branch(b->left, shortcut, skip);
                after_left = line_;
                branch(b->right, when, target);
                as_.bind(skip);
            }
            if (line_ != after_left) line_ = -1;
            return;
        }
        if (is_comparison(b->op)) {
            compare(b, when, target);
            return;
        }
        break;
    }
    case ExprKind::Is: class_test(as<ClassTestExpr>(e), when, target); return;
    default: break;
    }
    // Names, calls, elements and fields arrive here as a word, where anything but 0 is true.
    word(e);
    as_.test(AX, AX);
    as_.jcc(when ? NE : E, target);
}

void CodeGen::compare(const BinaryExpr* e, bool when, Label target) {
    const Expr* l = e->left;
    const Expr* r = e->right;
    Cond c = condition_of(e->op);
    const TypeId lt = l->type, rt = r->type;
    if (!is_pid(lt) && !is_pid(rt)) {
        Operand o;
        if (simple(r, o)) {
            word(l);
            if (o.immediate) {
                // Equality with 0 needs only the zero flag, which TEST sets without an immediate.
                if (o.value == 0 && (c == E || c == NE)) as_.test(AX, AX);
                else as_.alu(Cmp, AX, int16_t(o.value));
            } else {
                as_.alu(Cmp, AX, o.mem);
            }
        } else if (simple(l, o) && !o.immediate) {
            // CMP allows memory as its first operand, so left stays left and the condition need
            // not be mirrored. An immediate cannot stand there, which is why it is excluded.
            word(r);
            as_.alu(Cmp, o.mem, AX);
        } else {
            word(l);
            push(AX);
            word(r);
            as_.mov(CX, AX);
            pop(AX);
            as_.alu(Cmp, AX, CX);
        }
    } else if (lt == types::kString) {
        object(l);
        object(r);
        // AX's content does not matter; the push makes room for the parameter block's leading
        // word. With two strings that makes the 34 bytes dropped below.
        push(AX);
        standard("_compstr", e->at);
        drop(34);
        // The result is compared with 0 as a signed word, so the one condition c serves all six
        // operators.
        as_.alu(Cmp, AX, int16_t(0));
    } else if (l->kind == ExprKind::Nil || r->kind == ExprKind::Nil) {
        // A reference against nil: all 16 bytes zero.
        const Expr* other = l->kind == ExprKind::Nil ? r : l;
        // A variable is tested in its own cell, with nothing pushed.
        if (is_variable(other)) {
            const Mem m = place(as<NameExpr>(other)->symbol->storage);
            as_.mov(AX, m);
            for (int k = 1; k < 8; ++k) as_.alu(Or, AX, offset(m, int16_t(2 * k)));
        } else {
            object(other);
            // The popped words are gathered in AX. POP leaves the flags alone, and the last OR
            // sets them for the jump at the end.
            pop(AX);
            for (int k = 1; k < 8; ++k) {
                pop(CX);
                as_.alu(Or, AX, CX);
            }
        }
    } else {
        object(l);
        object(r);
        push(AX);
        standard_quiet("_comppntr");  // compares the 16 bytes, nothing else
        drop(34);
        // Equal PIDs must give 0 here, since c is applied directly to these flags. They are set
        // after the drop, so removing the operands cannot disturb them.
        as_.test(AX, AX);
    }
    // For `a < b` with `when` false the jump is taken on greater or equal.
    as_.jcc(when ? c : invert(c), target);
}

void CodeGen::class_test(const ClassTestExpr* e, bool when, Label target) {
    // nil is of no class; _isop would look nil up, so nil is told apart first.
    const Label nil = as_.new_label(), done = as_.new_label();
    const int before = line_;
    const Expr* v = e->value;
    // Stays equal to nil for a variable, whose test comes before any push; a separate label is
    // made only when 16 bytes are left to remove.
    Label nil_popped = nil;
    if (is_variable(v)) {
        const Mem m = place(as<NameExpr>(v)->symbol->storage);
        as_.mov(AX, m);
        for (int k = 1; k < 8; ++k) as_.alu(Or, AX, offset(m, int16_t(2 * k)));
        as_.jcc(E, nil);
        push_pid_at(m);
    } else {
        object(v);
        nil_popped = as_.new_label();
        test_nil_top(nil_popped);
    }
    // The descriptor lies in the code segment, so its address is passed as CS and offset. With the
    // leading word and the PID that makes 22 bytes.
    push(CS);
    as_.mov_label(AX, descriptor(e->cls));
    push(AX);
    push(AX);
    standard("_isop", e->at);
    drop(22);
    as_.test(AX, AX);
    as_.jcc(when ? NE : E, target);
    as_.jmp(done);
    if (nil_popped != nil) {
        as_.bind(nil_popped);
        as_.alu(Add, SP, int16_t(layout::kPidSize));  // the nil pushed above (counted in drop(22))
    }
    as_.bind(nil);
    // The answer for nil is false, so it jumps exactly when false is the awaited outcome.
    if (!when) as_.jmp(target);
    as_.bind(done);
    // The nil path goes round _isop and any line stored for it, so a changed state does not hold
    // on both paths.
    if (line_ != before) line_ = -1;
}

// ---- objects ---------------------------------------------------------------------

void CodeGen::value(const Expr* e) {
    if (is_pid(e->type)) {
        object(e);
        return;
    }
    Operand o;
    // PUSH takes a memory operand on the 8086 but no immediate, so constants go through AX.
    if (simple(e, o) && !o.immediate) {
        push(o.mem);
        return;
    }
    word(e);
    push(AX);
}

void CodeGen::object(const Expr* e) {
    switch (e->kind) {
    case ExprKind::String: literal(as<StringLit>(e)); return;
    case ExprKind::Nil: nil_object(); return;
    case ExprKind::Name: push_variable(as<NameExpr>(e)->symbol); return;
    case ExprKind::Call: call(as<CallExpr>(e)); return;
    case ExprKind::Index: index_read(as<IndexExpr>(e)); return;
    case ExprKind::Field: field_read(as<FieldExpr>(e)); return;
    case ExprKind::Vector: vector_literal(as<VectorExpr>(e)); return;
    case ExprKind::Binary: concat(as<BinaryExpr>(e)); return;
    // The cast emits no code of its own: the PID is passed on unchanged.
    case ExprKind::As: object(as<ClassTestExpr>(e)->value); return;
    default: nil_object(); return;  // never: the checker leaves no other object
    }
}

void CodeGen::literal(const StringLit* e) {
    const uint32_t k = e->literal;
    // Literals past the cached ones have no cell and are made anew each time they are evaluated.
    if (k < cached_literals_) {
        // Made once, on first use, and kept in its PID cell (strings never change).
        const uint16_t cell = uint16_t(literal_base_ - layout::kPidSize * k);
        // Cells run downward by 16 bytes, flags upward by one: literal 2 has its cell at
        // literal_base_ - 32 and its flag at kLiteralFlags + 2.
        const uint16_t flag = uint16_t(layout::kLiteralFlags + k);
        // The line is noted on both paths: what follows on the line most
        // often needs it anyway.
        const Label have = as_.new_label();
        note_line(e->at.line);
        as_.cmp_byte(absolute(flag), 0);
        as_.jcc(NE, have);
        // SI, DI and BX hand the helper the cell, the text and the flag's address. The call is
        // skipped once the flag is not 0.
        as_.mov(SI, cell);
        as_.mov_label(DI, literal_text_[k]);
        as_.mov(BX, flag);
        as_.call(make_literal_);
        as_.bind(have);
        push_pid_at(absolute(cell));
        return;
    }
    push(CS);
    as_.mov_label(AX, literal_text_[k]);
    push(AX);
    push(AX);
    standard("_llstring", e->at);
    drop(6);
    // The result arrives in the PID register, not on the stack, and is pushed to meet object's
    // convention.
    push_pid_register();
}

void CodeGen::concat(const BinaryExpr* e) {
    object(e->left);
    object(e->right);
    push(AX);
    standard("_concat", e->at);
    // Removes the leading word and the right operand, 2 + 16 bytes, leaving the result on top.
    drop(18);  // the join is written over the left operand
}

void CodeGen::vector_literal(const VectorExpr* e) {
    const TypeId element = types_.element(e->type);
    const uint16_t size = uint16_t(element_size(types_, element));
    const uint16_t n = uint16_t(e->elements.size());
    // _makevec: the lower bound 1, the elements (the first highest), E, N.
    as_.mov(AX, uint16_t(1));
    push(AX);
    for (const Expr* x : e->elements) value(x);
    as_.mov(AX, size);
    push(AX);
    as_.mov(AX, n);
    push(AX);
    push(AX);
    standard("_makevec", e->at);
    // The 8 bytes are the lower bound, E, N and the leading word. Three ints make 8 + 3 * 2 = 14,
    // three strings 8 + 3 * 16 = 56.
    drop(uint16_t(8 + n * size));
    push_pid_register();
}

// ---- structures --------------------------------------------------------------------

// _validstruct of the structure `base`: ES:BX its byte 0. A variable is
// passed by the address of its own cell; any other structure is pushed
// first and stays pushed (the caller drops it), with `above` bytes pushed
// after it before this call.
void CodeGen::structure_address(const Expr* base, const ClassInfo* cls, Position at, uint16_t above) {
    if (is_variable(base)) {
        const Storage& s = as<NameExpr>(base)->symbol->storage;
        // A global's address is known now, while a local's depends on BP and must be computed at
        // run time.
        if (s.where == Storage::Absolute) as_.mov(SI, uint16_t(s.offset));
        else as_.lea(SI, at_bp(s.offset));
    } else {
        as_.mov(SI, SP);
        if (above) as_.alu(Add, SI, int16_t(above));
    }
    note_line(at.line);
    // SI must survive this call, because it is pushed next as the offset of the structure's PID.
    as_.call(check_structure_);
    push(SS);
    push(SI);
    push(CS);
    as_.mov_label(AX, descriptor(cls));
    push(AX);
    push(AX);
    standard("_validstruct", at);
    drop(10);
    // The address comes back in DX:AX. ES and BX hold it from here, so a caller must use it before
    // emitting code that may change them.
    as_.mov(ES, DX);
    as_.mov(BX, AX);
}

void CodeGen::field_read(const FieldExpr* e) {
    const bool pushed_base = !is_variable(e->base);
    if (pushed_base) object(e->base);
    structure_address(e->base, e->cls, e->at, 0);
    const Mem f = in_es(at_bx(int16_t(e->field->offset)));
    if (is_pid(e->type)) {
        // The base goes first so that the field's PID takes its place on the stack.
        if (pushed_base) drop(layout::kPidSize);  // the structure's address stays valid: nothing is made
        push_pid_at(f);
    } else {
        as_.mov(AX, f);
        if (pushed_base) drop(layout::kPidSize);
    }
}

void CodeGen::field_write(const FieldExpr* target, const Expr* value) {
    const bool pushed_base = !is_variable(target->base);
    // Base and value are evaluated before the address is taken, because their code may call
    // procedures that overwrite ES and BX.
    if (pushed_base) object(target->base);
    const bool pid = is_pid(target->type);
    if (pid) object(value);
    else {
        word(value);
        push(AX);
    }
    // Tells how far the base lies above SP: a PID value covers it with 16 bytes, a word with 2.
    // For a variable the number is not used.
    structure_address(target->base, target->cls, target->at, pid ? layout::kPidSize : 2);
    const Mem f = in_es(at_bx(int16_t(target->field->offset)));
    if (pid) {
        pop_pid_to(f);
    } else {
        pop(AX);
        as_.mov(f, AX);
    }
    if (pushed_base) drop(layout::kPidSize);
}

void CodeGen::construct(const CallExpr* e) {
    const ClassInfo* c = e->callee->cls;
    // The field values in order (the first highest), then the new structure.
    std::vector<uint16_t> at;  // each value's offset above the structure's PID
    uint16_t args = 0;
    for (const Expr* a : e->args) {
        value(a);
        // A nil argument has no reference type of its own, so it is counted as the 16 bytes of a
        // reference.
        args = uint16_t(args + size_of(a->type == types::kNil ? types::kRef : a->type));
    }
    {
        // For an int and then a string args is 18: the int lies 16 above the string's start, so
        // the offsets are 16 + 16 = 32 and 16 + 0 = 16.
        uint16_t above = args;
        for (const Expr* a : e->args) {
            above = uint16_t(above - size_of(a->type == types::kNil ? types::kRef : a->type));
            at.push_back(uint16_t(layout::kPidSize + above));
        }
    }
    reserve(layout::kPidSize);
    push(CS);
    as_.mov_label(AX, descriptor(c));
    push(AX);
    push(AX);
    standard("_formstruct", e->at);
    drop(6);
    // Without fields the new PID is already on top and is the result.
    if (args == 0) return;
    // The new structure is in memory; its fields take the values from the stack.
    as_.mov(AX, SP);
    // AX was taken from SP before these pushes, so SS:AX points at the new PID and not at the
    // parameters.
    push(SS);
    push(AX);
    push(AX);
    standard("_wherestruct", e->at);
    drop(6);
    as_.mov(ES, DX);
    as_.mov(BX, AX);
    // Read after the drop, when SP is back at the new PID, the point the offsets in `at` count
    // from.
    as_.mov(SI, SP);
    for (size_t i = 0; i < e->args.size(); ++i) {
        const uint16_t field = c->fields[i].offset;
        const int words = is_pid(c->fields[i].type) ? 8 : 1;
        for (int k = 0; k < words; ++k) {
            // The 8086 has no MOV from memory to memory, so each word passes through AX.
            as_.mov(AX, at_si(int16_t(at[i] + 2 * k)));
            as_.mov(in_es(at_bx(int16_t(field + 2 * k))), AX);
        }
    }
    // The PID moves up over the values (from its high end: the ranges may overlap).
    for (int k = 7; k >= 0; --k) {
        // With args 2 each word lands where the next higher one was; starting at the low end would
        // overwrite word 1 before it was copied.
        as_.mov(AX, at_si(int16_t(2 * k)));
        as_.mov(at_si(int16_t(args + 2 * k)), AX);
    }
    drop(args);
}

// ---- vectors and strings -------------------------------------------------------------

void CodeGen::index_read(const IndexExpr* e) {
    object(e->base);
    value(e->index);
    // The base was pushed before the index, so the index lies on top as the element procedures'
    // blocks require.
    element_of_pushed(e->base->type, e->type, e->at);
}

// The vector or string and the index are pushed: the element replaces them
// (in AX for a word, pushed for an object; s[i] is the one-character slice).
void CodeGen::element_of_pushed(TypeId sequence, TypeId element, Position at) {
    if (sequence == types::kString) {
        // The length 1 joins the string and index already pushed. Dropping length, index and
        // leading word leaves the slice where the string was.
        as_.mov(AX, uint16_t(1));
        push(AX);
        push(AX);
        standard("_substrop", at);
        drop(6);
    } else if (is_pid(element)) {
        push(AX);
        standard("_subvp", at);
        drop(4);  // the element is written over the vector
    } else {
        push(AX);
        standard("_subvib", at);
        // Vector 16, index 2 and leading word 2 all go, since the element is in AX.
        drop(20);
    }
}

void CodeGen::index_write(const IndexExpr* target, const Expr* value_expr) {
    object(target->base);
    value(target->index);
    value(value_expr);
    push(AX);
    if (is_pid(target->type)) {
        standard("_subvassp", target->at);
        // Vector, index, PID value and leading word: 16 + 2 + 16 + 2. A word value makes it 22
        // below. An assignment leaves nothing pushed.
        drop(36);
    } else {
        standard("_subvassib", target->at);
        drop(22);
    }
}

// ---- calls -----------------------------------------------------------------------------

void CodeGen::call(const CallExpr* e) {
    switch (e->callee->kind) {
    case SymbolKind::Procedure: call_procedure(e); return;
    case SymbolKind::Class: construct(e); return;
    case SymbolKind::Builtin: builtin(e); return;
    default: return;
    }
}

void CodeGen::call_procedure(const CallExpr* e) {
    const ProcInfo* p = e->callee->proc;
    // Reserved before the arguments, so once the callee has popped them the result is on top, as
    // object promises. A word result needs no room.
    if (is_pid(p->result)) reserve(layout::kPidSize);
    uint16_t args = 0;
    for (size_t i = 0; i < e->args.size(); ++i) {
        value(e->args[i]);
        args = uint16_t(args + size_of(p->params[i]));
    }
    // Placed after the arguments, since a call inside one of them leaves the cell's content
    // unknown.
    note_line(e->at.line);  // a stack overflow names the line of the call
    as_.call(procs_[p->index]);
    // Only the count is corrected: an int and a string parameter take off 18. Dropping them here
    // as well would remove them twice.
    pushed(-int(args));     // the procedure pops its arguments
    forget_line();          // it stored lines of its own
}

}  // namespace compiler
