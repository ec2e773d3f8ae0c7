// Code for the built-in procedures, each a standard procedure's parameter
// block: the operands pushed in order (the first highest), then the leading
// word (2 bytes) or the library procedures' linkage area (10 bytes).
#include "compiler/codegen.h"
#include "compiler/type_rules.h"

namespace compiler {

using namespace x86;

namespace {
constexpr uint16_t kLinkage = 10;
constexpr int kNoPath = -2;
}  // namespace

void CodeGen::builtin(const CallExpr* e) {
    const Builtin b = e->callee->builtin;
    switch (b) {
    case Builtin::Lwb:
    case Builtin::Upb:
    case Builtin::Length: bounds(e, b); return;
    case Builtin::Vector: make_vector(e); return;
    case Builtin::Sub: slice(e->args[0], e->args[1], e->args[2], e->at); return;
    case Builtin::Code:
        // _CODE: +10..+23 room, +24 the code; the string at +10..+25.
        value(e->args[0]);
        reserve(14);
        reserve(kLinkage);
        standard("_CODE", e->at);
        drop(kLinkage);
        return;
    case Builtin::Decode:
        // _DECODE: +10..+25 the string; the code at +24.
        object(e->args[0]);
        library_word("_DECODE", e->at, 16, 14);
        return;
    case Builtin::Classname:
        // _classid: +10..+25 the structure; its class's name written over it.
        object(e->args[0]);
        as_.mov(SI, SP);
        note_line(e->at.line);
        as_.call(check_structure_);
        reserve(kLinkage);
        standard("_classid", e->at);
        drop(kLinkage);
        return;
    case Builtin::Argc: {
        // _ARGC: the count at +10. The program's arguments start at the source file's name.
        reserve(2);
        library_word("_ARGC", e->at, 2, 0);
        as_.alu(Sub, AX, int16_t(options_.argument_base - 1));
        return;
    }
    case Builtin::Argv: {
        // argv(i) is the host's word i + argument_base; a negative i stays out of range.
        word(e->args[0]);
        const Label in_range = as_.new_label();
        as_.test(AX, AX);
        as_.jcc(NS, in_range);
        as_.mov(AX, uint16_t(0x8000));
        as_.bind(in_range);
        as_.alu(Add, AX, int16_t(options_.argument_base));
        push(AX);
        reserve(14);
        reserve(kLinkage);
        standard("_ARGV", e->at);
        drop(kLinkage);
        return;
    }
    case Builtin::Open:
        // _OPEN: +10 the mode, +12..+27 the name; the handle at +26.
        object(e->args[0]);
        value(e->args[1]);
        library_word("_OPEN", e->at, 18, 16);
        return;
    case Builtin::Create:
        // _CREATE: +10..+25 the name; the handle at +24.
        object(e->args[0]);
        library_word("_CREATE", e->at, 16, 14);
        return;
    case Builtin::Close:
        value(e->args[0]);
        reserve(kLinkage);
        standard("_CLOSE", e->at);
        drop(kLinkage + 2);
        return;
    case Builtin::Seek:
        // _SEEK: +10 the origin, +12 the offset, +14 the handle; the position at +14.
        value(e->args[0]);
        value(e->args[1]);
        value(e->args[2]);
        library_word("_SEEK", e->at, 6, 4);
        return;
    case Builtin::ReadInt: reader(e, "_readi", false); return;
    case Builtin::ReadByte: reader(e, "_read_byte", false); return;
    case Builtin::Eoi: reader(e, "_eoi", false); return;
    case Builtin::ReadChar: reader(e, "_read", true); return;
    case Builtin::PeekChar: reader(e, "_peek", true); return;
    case Builtin::ReadQuoted: reader(e, "_reads", true); return;
    case Builtin::ReadLine: reader(e, "_read_a_line", true); return;
    case Builtin::ReadRef: reader(e, "_readp", true); return;
    case Builtin::Persistent: persistent(e); return;
    default: return;  // part 2: refused by the checker
    }
}

// A library procedure whose result is a word: the operands (operand_bytes)
// are pushed; after the call the word at result_at above the linkage area is
// taken into AX and the operands are removed.
void CodeGen::library_word(std::string_view name, Position at, uint16_t operand_bytes, uint16_t result_at) {
    reserve(kLinkage);
    standard(name, at);
    drop(uint16_t(kLinkage + result_at));
    pop(AX);
    drop(uint16_t(operand_bytes - result_at - 2));
}

void CodeGen::bounds(const CallExpr* e, Builtin b) {
    const Expr* v = e->args[0];
    const bool is_string = v->type == types::kString;
    if (b == Builtin::Lwb && is_string) {
        if (v->kind != ExprKind::Name) {
            object(v);
            drop(layout::kPidSize);
        }
        as_.mov(AX, uint16_t(1));  // a string's lower bound
        return;
    }
    object(v);
    if (b == Builtin::Length && !is_string) {
        // upb - lwb + 1; SI keeps the lower bound (the procedures preserve it).
        push(AX);
        standard("_lwbop", e->at);
        as_.mov(SI, AX);
        standard("_upbop", e->at);
        drop(18);
        as_.alu(Sub, AX, SI);
        as_.inc(AX);
        return;
    }
    push(AX);
    standard(b == Builtin::Lwb ? "_lwbop" : "_upbop", e->at);
    drop(18);
}

void CodeGen::make_vector(const CallExpr* e) {
    // _iliffe...: +10/+16/+24 L, then U, then the fill, then two words not read.
    const TypeId element = types_.element(e->type);
    value(e->args[0]);
    value(e->args[1]);
    value(e->args[2]);
    const int size = element_size(types_, element);
    as_.mov(AX, uint16_t(size));
    push(AX);
    as_.mov(AX, uint16_t(1));
    push(AX);
    push(AX);
    standard(size == 16 ? "_iliffepntr" : size == 8 ? "_iliffereal" : "_iliffeint", e->at);
    drop(uint16_t(6 + 4 + size));
    push_pid_register();
}

void CodeGen::slice(const Expr* s, const Expr* start, const Expr* length, Position at) {
    // _substrop: +2 the length, +4 the start, +6..+21 the string or vector.
    object(s);
    value(start);
    if (length) {
        value(length);
    } else {
        as_.mov(AX, uint16_t(1));  // s[i]: the one character at i
        push(AX);
    }
    push(AX);
    standard("_substrop", at);
    drop(6);
}

void CodeGen::file_or_standard_input(const CallExpr* e) {
    if (!e->args.empty()) {
        value(e->args[0]);
    } else {
        as_.alu(Xor, AX, AX);  // handle 0
        push(AX);
    }
}

void CodeGen::reader(const CallExpr* e, std::string_view name, bool pid_result) {
    // +2 the handle; the result from +2 up, over it (the room below it reserved).
    file_or_standard_input(e);
    if (pid_result) reserve(14);
    push(AX);
    standard(name, e->at);
    drop(2);
    if (!pid_result) pop(AX);
}

void CodeGen::persistent(const CallExpr* e) {
    // The file holds the object's PID: read it back. Otherwise (no file, or
    // one without a PID) make the object, create the file and write its PID,
    // which makes the object a root of the store.
    const Mem name = place(allocate(layout::kPidSize));
    const Mem handle = place(allocate(2));
    object(e->args[0]);
    pop_pid_to(name);
    const Label make = as_.new_label(), nothing_read = as_.new_label(), created = as_.new_label(),
                done = as_.new_label();

    push_pid_at(name);
    as_.alu(Xor, AX, AX);  // read
    push(AX);
    library_word("_OPEN", e->at, 18, 16);
    as_.alu(Cmp, AX, int16_t(-1));
    as_.jcc(E, make);
    as_.mov(handle, AX);
    push(AX);
    reserve(14);
    push(AX);
    standard("_readp", e->at);
    drop(2);
    push(handle);
    reserve(kLinkage);
    standard("_CLOSE", e->at);
    drop(kLinkage + 2);
    test_nil_top(nothing_read);  // a file too short for a PID gives nil
    const int read_path = line_;
    as_.jmp(done);

    as_.bind(nothing_read);
    drop(layout::kPidSize);
    as_.bind(make);
    object(e->args[1]);
    push_pid_at(name);
    library_word("_CREATE", e->at, 16, 14);
    as_.alu(Cmp, AX, int16_t(-1));
    as_.jcc(NE, created);
    run_time_error("persistent: cannot create the file", e->at);
    as_.bind(created);
    as_.mov(handle, AX);
    // _writep: +22 the handle, +6..+21 the PID, +4 width, +2 spaces (not used).
    push(AX);
    as_.mov(SI, SP);
    for (int k = 7; k >= 0; --k) push(at_si(int16_t(2 + 2 * k)));
    push(AX);
    push(AX);
    push(AX);
    standard("_writep", e->at);
    drop(24);
    push(handle);
    reserve(kLinkage);
    standard("_CLOSE", e->at);
    drop(kLinkage + 2);
    as_.bind(done);
    int after = kNoPath;
    merge_line(after, read_path);
    merge_line(after, line_);
    line_ = after;
}

}  // namespace compiler
