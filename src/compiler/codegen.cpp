// The program's entry, its procedures, the shared helpers and constants, and
// the bookkeeping of frames, the expression stack and the line cell.
#include "compiler/codegen.h"

#include <stdexcept>

#include "compiler/type_rules.h"

namespace compiler {

using namespace x86;

namespace {
constexpr uint16_t kCallBelowSp = 32;  // a call's return address and link-trap frame below SP
}  // namespace

CodeGen::CodeGen(const Program& program, const CheckedProgram& checked, Types& types, CodeOptions options)
    : program_(program), checked_(checked), types_(types), options_(options) {}

bool CodeGen::is_pid(TypeId t) const { return held_as_pid(types_, t); }

GeneratedCode CodeGen::generate() {
    for (size_t i = 0; i < checked_.procs.size(); ++i) procs_.push_back(as_.new_label());
    for (size_t i = 0; i < program_.literals.size(); ++i) literal_text_.push_back(as_.new_label());
    for (size_t i = 0; i < checked_.classes.size(); ++i) descriptors_.push_back(as_.new_label());
    overflow_ = as_.new_label();
    make_literal_ = as_.new_label();
    check_structure_ = as_.new_label();

    cached_literals_ = uint16_t(std::min<size_t>(program_.literals.size(), layout::kMaxCachedLiterals));
    literal_base_ = uint16_t(layout::kPidRegister - layout::kPidSize);
    floor_ = uint16_t(layout::kLiteralFlags + cached_literals_ + layout::kRuntimeReserve);

    entry();
    for (const ProcInfo* p : checked_.procs) procedure(p);
    helpers();
    constants();

    GeneratedCode out;
    out.code = as_.finish();
    if (out.code.size() > layout::kMaxCode)
        throw std::length_error("the program's code takes " + std::to_string(out.code.size()) +
                                " bytes; at most " + std::to_string(layout::kMaxCode) + " fit in its code segment");
    // The data segment follows the code's paragraphs in the same block.
    const uint16_t paragraphs = uint16_t((out.code.size() + 15) / 16);
    out.code[segment_at_] = uint8_t(paragraphs);
    out.code[segment_at_ + 1] = uint8_t(paragraphs >> 8);
    return out;
}

// ---- the main program ------------------------------------------------------

void CodeGen::entry() {
    frame_ = Frame{};
    frame_.id = as_.new_frame();
    frame_.main = true;
    frame_.base = uint16_t(layout::kPidRegister - cached_literals_ * layout::kPidSize);
    frame_.exit = as_.new_label();

    // DS = SS = ES = the data segment, after the caller's stack is kept.
    as_.mov(AX, CS);
    as_.byte(0x05);  // add ax, the code's paragraphs (filled in when the size is known)
    segment_at_ = as_.here();
    as_.word(0);
    as_.mov(DS, AX);
    as_.mov(absolute(layout::kSavedSs), SS);
    as_.mov(absolute(layout::kSavedSp), SP);
    as_.mov(SS, AX);
    as_.byte(0xBC);  // mov sp, below the globals frame (filled in at the end)
    initial_sp_at_ = as_.here();
    as_.word(0);
    as_.mov(ES, AX);
    as_.cld();

    // _defpidreg: +2 the PID register's address, +6 the line cell's.
    as_.push(DS);
    as_.mov(AX, layout::kLineCell);
    as_.push(AX);
    as_.push(DS);
    as_.mov(AX, layout::kPidRegister);
    as_.push(AX);
    as_.push(AX);  // leading word
    as_.trap("_defpidreg");
    as_.alu(Add, SP, int16_t(10));

    block(program_.statements);

    as_.bind(frame_.exit);
    as_.trap("_terminate");
    as_.mov(SS, absolute(layout::kSavedSs));
    as_.mov(SP, absolute(layout::kSavedSp));
    as_.retf();

    const uint32_t sp = uint32_t(frame_.base) - frame_.most;
    if (sp < uint32_t(floor_) + frame_.most_temp + 1024)
        throw std::length_error("the main program's variables take " + std::to_string(frame_.most) +
                                " bytes, more than its data segment holds");
    as_.patch16(initial_sp_at_, uint16_t(sp));
}

// ---- procedures ----------------------------------------------------------

void CodeGen::procedure(const ProcInfo* proc) {
    frame_ = Frame{};
    frame_.id = as_.new_frame();
    frame_.proc = proc;
    frame_.exit = as_.new_label();
    // Arguments lie above the return address and the saved BP, the first
    // one highest; a PID result's room lies above them all.
    int16_t offset = 4;
    const ProcStmt* decl = proc->decl;
    for (size_t i = decl->params.size(); i-- > 0;) {
        Symbol* s = decl->params[i].symbol;
        s->storage = {Storage::Frame, offset};
        offset = int16_t(offset + size_of(proc->params[i]));
    }
    frame_.argument_bytes = uint16_t(offset - 4);
    frame_.result_offset = offset;

    as_.bind(procs_[proc->index]);
    as_.byte(0x81);  // cmp sp, the lowest SP this procedure may start at (filled in below)
    as_.byte(0xFC);
    frame_.check_at = as_.here();
    as_.word(0);
    as_.jcc(B, overflow_);
    as_.push(BP);
    as_.mov(BP, SP);
    as_.frame_alloc(frame_.id);
    line_ = -1;  // the caller's line: not known here
    traced_line_ = 0;

    block(decl->body);

    as_.bind(frame_.exit);
    as_.frame_free(frame_.id);
    as_.pop(BP);
    as_.ret(frame_.argument_bytes);
    as_.set_frame(frame_.id, frame_.most);
    const uint32_t limit = uint32_t(floor_) + 2 + frame_.most + frame_.most_temp + kCallBelowSp;
    if (limit > 0xFF00)
        throw std::length_error("procedure " + std::string(decl->name) + " needs a frame of " +
                                std::to_string(frame_.most) + " bytes, more than the stack holds");
    as_.patch16(frame_.check_at, uint16_t(limit));
}

// ---- helpers and constants ---------------------------------------------------

void CodeGen::helpers() {
    // Recursion too deep: the run-time error at the caller's line, which the
    // cell still holds (the procedure has not stored a line yet).
    as_.bind(overflow_);
    run_time_error("stack overflow", {});

    // A structure about to be used, its PID at SS:SI: nil is the run-time
    // error "nil reference" (the heap would look the nil PID up in the store).
    const Label not_nil = as_.new_label();
    as_.bind(check_structure_);
    as_.mov(AX, at_si(0));
    for (int k = 1; k < 8; ++k) as_.alu(Or, AX, at_si(int16_t(2 * k)));
    as_.jcc(NE, not_nil);
    run_time_error("nil reference", {});
    as_.bind(not_nil);
    as_.ret();

    // A cached string literal's first use: SI its PID cell, DI its text in
    // the code segment, BX its flag.
    as_.bind(make_literal_);
    as_.push(BX);
    as_.push(CS);
    as_.push(DI);
    as_.push(AX);
    as_.trap("_llstring");
    as_.alu(Add, SP, int16_t(6));
    as_.push(DS);
    as_.pop(ES);
    as_.mov(DI, SI);
    as_.mov(SI, layout::kPidRegister);
    as_.mov(CX, uint16_t(layout::kPidSize / 2));
    as_.rep_movsw();
    as_.pop(BX);
    as_.mov_byte(at_bx(0), 1);
    as_.ret();
}

Label CodeGen::message(std::string_view text) {
    for (auto& [t, label] : messages_)
        if (t == text) return label;
    messages_.emplace_back(std::string(text), as_.new_label());
    return messages_.back().second;
}

Label CodeGen::descriptor(const ClassInfo* cls) { return descriptors_[cls->index]; }

void CodeGen::constants() {
    for (size_t i = 0; i < program_.literals.size(); ++i) {
        const std::string_view text = program_.literals[i];
        as_.bind(literal_text_[i]);
        as_.word(uint16_t(text.size()));
        for (char c : text) as_.byte(uint8_t(c));
    }
    for (const ClassInfo* c : checked_.classes) {
        as_.bind(descriptors_[c->index]);
        as_.bytes(c->descriptor);
    }
    for (auto& [text, label] : messages_) {
        as_.bind(label);
        for (char c : text) as_.byte(uint8_t(c));
        as_.byte(0);
    }
}

// ---- frames and the expression stack ---------------------------------------------

Storage CodeGen::allocate(uint16_t bytes) {
    frame_.depth = uint16_t(frame_.depth + bytes);
    if (frame_.depth > frame_.most) frame_.most = frame_.depth;
    if (frame_.main) return {Storage::Absolute, int16_t(uint16_t(frame_.base - frame_.depth))};
    return {Storage::Frame, int16_t(-int(frame_.depth))};
}

Mem CodeGen::place(const Storage& s) const {
    return s.where == Storage::Absolute ? absolute(uint16_t(s.offset)) : at_bp(s.offset);
}

void CodeGen::pushed(int bytes) {
    frame_.temp = uint16_t(frame_.temp + bytes);
    if (frame_.temp > frame_.most_temp) frame_.most_temp = frame_.temp;
}

void CodeGen::push(Reg r) { as_.push(r); pushed(2); }
void CodeGen::pop(Reg r) { as_.pop(r); pushed(-2); }
void CodeGen::push(Mem m) {
    // Through AX (no value is in it when something is pushed from memory):
    // the PC runs a move and a register push faster than a push from memory.
    as_.mov(AX, m);
    as_.push(AX);
    pushed(2);
}
void CodeGen::pop(Mem m) { as_.pop(m); pushed(-2); }
void CodeGen::push(SReg s) { as_.push(s); pushed(2); }

void CodeGen::reserve(uint16_t bytes) {
    if (bytes == 0) return;
    if (bytes == 2) as_.push(AX);
    else as_.alu(Sub, SP, int16_t(bytes));
    pushed(bytes);
}

void CodeGen::drop(uint16_t bytes) {
    if (bytes == 0) return;
    if (bytes == 2) as_.pop(CX);
    else as_.alu(Add, SP, int16_t(bytes));
    pushed(-int(bytes));
}

// ---- the line cell ---------------------------------------------------------

void CodeGen::note_line(uint32_t line) {
    if (line_ == int(line)) return;
    as_.mov_imm(absolute(layout::kLineCell), uint16_t(line));
    line_ = int(line);
}

void CodeGen::trace(uint32_t line) {
    if (!options_.trace || line == traced_line_) return;
    traced_line_ = line;
    note_line(line);
    as_.trap("_trace");
}

void CodeGen::standard(std::string_view name, Position at) {
    note_line(at.line);
    as_.trap(name);
}

void CodeGen::standard_quiet(std::string_view name) { as_.trap(name); }

void CodeGen::run_time_error(std::string_view text, Position at) {
    // _saerror: +0 the message's address; it does not return.
    if (at.line) note_line(at.line);
    as_.push(CS);
    as_.mov_label(AX, message(text));
    as_.push(AX);
    as_.trap("_saerror");
}

}  // namespace compiler
