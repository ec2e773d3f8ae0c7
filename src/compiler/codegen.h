// Code generation: the checked tree to 8086 machine code that calls the
// standard procedures through link traps.
//
// Values: ints, bools and files are words, computed into AX; every value
// held as a PID (strings, vectors, structures) is 16 bytes pushed on the
// stack, so it lies between SS:SP and the PID register while it is in use.
// Variables live in the globals frame (the main program's) or in the frame
// of their procedure (BP-relative); a variable held as a PID takes 16 bytes.
//
// Procedures are near procedures: the caller reserves 16 bytes for a PID
// result, pushes the arguments in order (the first highest) and calls; the
// callee checks the stack, builds its frame, leaves a word result in AX or
// writes the PID result into the reserved bytes, and pops the arguments
// (RET n).
//
// The line-number cell is stored lazily: before anything that can end in a
// run-time error (a standard procedure, a division, a call of the
// program's own procedures), and only when the cell does not already hold
// the line. After a call of one of the program's procedures the cell's
// content is unknown, so the next such operation stores the line again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/assembler.h"
#include "compiler/ast.h"
#include "compiler/checker.h"
#include "compiler/program_layout.h"
#include "compiler/symbols.h"
#include "compiler/types.h"

namespace compiler {

struct CodeOptions {
    bool trace = false;          // _trace before every line
    int16_t argument_base = 2;   // argv(i) is the host's argument word _ARGV(i + argument_base)
};

struct GeneratedCode {
    std::vector<uint8_t> code;   // the code segment's bytes, the entry at 0000h
};

class CodeGen {
public:
    CodeGen(const Program& program, const CheckedProgram& checked, Types& types, CodeOptions options);
    GeneratedCode generate();

private:
    using Label = x86::Label;

    // A frame: the globals frame of the main program or a procedure's.
    struct Frame {
        uint32_t id = 0;            // the assembler's frame
        bool main = false;
        uint16_t base = 0;          // main: the address the frame grows down from
        uint16_t depth = 0;         // bytes of variables now
        uint16_t most = 0;          // the most bytes at any time
        uint16_t temp = 0;          // bytes pushed by expressions now
        uint16_t most_temp = 0;
        uint32_t check_at = 0;      // stream position of the stack check's limit
        Label exit = 0;             // the epilogue
        const ProcInfo* proc = nullptr;
        uint16_t argument_bytes = 0;
        int16_t result_offset = 0;  // BP offset of a PID result's room
    };
    struct Loop {
        Label next;   // continue
        Label done;   // break
        int head = -1;           // the line state at the loop's head, which every jump to `next` keeps
        int line_at_done = -2;   // the line state the breaks arrive with (-2: none yet)
    };
    struct Operand {
        bool immediate = false;
        uint16_t value = 0;
        x86::Mem mem;
    };

    // ---- program and procedures (codegen.cpp) ----
    void entry();
    void procedure(const ProcInfo* proc);
    void helpers();
    void constants();
    Storage allocate(uint16_t bytes);
    x86::Mem place(const Storage& s) const;
    bool is_pid(TypeId t) const;
    uint16_t size_of(TypeId t) const { return is_pid(t) ? layout::kPidSize : 2; }

    // stack accounting: every push and pop of expression values goes here
    void push(x86::Reg r);
    void pop(x86::Reg r);
    void push(x86::Mem m);
    void pop(x86::Mem m);
    void push(x86::SReg s);
    void reserve(uint16_t bytes);
    void drop(uint16_t bytes);
    void pushed(int bytes);

    // the line-number cell
    void note_line(uint32_t line);
    void forget_line() { line_ = -1; }
    void trace(uint32_t line);
    void standard(std::string_view name, Position at);   // a link trap after the line is noted
    void standard_quiet(std::string_view name);           // one that cannot fail
    void run_time_error(std::string_view text, Position at);  // _saerror at `at`'s line (0: the cell's)

    // ---- statements (gen_statements.cpp) ----
    void block(Block b);
    void statement(const Stmt* s);
    void var(const VarStmt* s);
    void assign(const AssignStmt* s);
    void if_(const IfStmt* s);
    void while_(const WhileStmt* s);
    void repeat(const RepeatStmt* s);
    void for_range(const ForRangeStmt* s);
    void for_in(const ForInStmt* s);
    void case_(const CaseStmt* s);
    void return_(const ReturnStmt* s);
    void write(const WriteStmt* s);
    void store(const Storage& target, TypeId type);   // the value on top (AX or 16 bytes) into a variable
    int loop_line(const Stmt* loop_stmt, Block body, const Expr* cond);
    struct LoopLabels {
        Label body, next, done;
        int head;  // the line state at the loop's head
    };
    // The body at `body` (after `before_body`), then `next` bound with the
    // head's line state and the loop's line traced; keep_names leaves the
    // body's variables to the caller (repeat's condition sees them).
    void loop_body(const LoopLabels& labels, Block body, uint32_t line, bool keep_names,
                   const std::function<void()>& before_body = {});
    void end_loop(Label done);
    void merge_line(int& into, int other) const;

    // ---- expressions (gen_expressions.cpp) ----
    void word(const Expr* e);                     // into AX
    void object(const Expr* e);                   // 16 bytes pushed
    void value(const Expr* e);                    // pushed, whatever its type
    void branch(const Expr* e, bool when, Label target);  // jump when e == when
    bool simple(const Expr* e, Operand& out) const;
    void arithmetic(const BinaryExpr* e);
    void divide(const BinaryExpr* e, bool remainder);
    void compare(const BinaryExpr* e, bool when, Label target);
    void literal(const StringLit* e);
    void nil_object();
    void load_variable(const Symbol* s);
    void push_variable(const Symbol* s);
    void push_pid_at(x86::Mem m);
    void pop_pid_to(x86::Mem m);
    void push_pid_register();
    void test_nil_top(Label is_nil);              // jumps when the PID on top is nil (keeps it)
    void structure_address(const Expr* base, const ClassInfo* cls, Position at, uint16_t depth_above);
    void field_read(const FieldExpr* e);
    void field_write(const FieldExpr* target, const Expr* value);
    void index_read(const IndexExpr* e);
    void index_write(const IndexExpr* target, const Expr* value);
    void element_of_pushed(TypeId sequence, TypeId element, Position at);
    void construct(const CallExpr* e);
    void vector_literal(const VectorExpr* e);
    void concat(const BinaryExpr* e);
    void class_test(const ClassTestExpr* e, bool when, Label target);
    void call(const CallExpr* e);                 // a procedure, constructor or built-in
    void call_procedure(const CallExpr* e);

    // ---- built-in procedures (gen_builtins.cpp) ----
    void builtin(const CallExpr* e);
    void bounds(const CallExpr* e, Builtin b);
    void make_vector(const CallExpr* e);
    void slice(const Expr* s, const Expr* start, const Expr* length, Position at);
    void library_word(std::string_view name, Position at, uint16_t operand_bytes, uint16_t result_at);
    void reader(const CallExpr* e, std::string_view name, bool pid_result);
    void persistent(const CallExpr* e);
    void file_or_standard_input(const CallExpr* e);

    // constants kept in the code segment
    Label message(std::string_view text);          // NUL-terminated, for _saerror
    Label descriptor(const ClassInfo* cls);

    const Program& program_;
    const CheckedProgram& checked_;
    Types& types_;
    CodeOptions options_;
    x86::Assembler as_;

    Frame frame_;
    std::vector<Loop> loops_;
    int line_ = -1;               // what the line cell holds, or -1 when unknown
    uint32_t traced_line_ = 0;

    std::vector<Label> procs_;                  // entry of each procedure
    std::vector<Label> literal_text_;           // each literal's length and characters
    std::vector<Label> descriptors_;            // each class's descriptor
    std::vector<std::pair<std::string, Label>> messages_;
    uint16_t cached_literals_ = 0;
    uint16_t literal_base_ = 0;                 // PID cell of literal 0 ... downward
    uint16_t floor_ = 0;
    Label overflow_ = 0;                        // the stack-overflow report
    Label make_literal_ = 0;                    // makes a cached literal's string
    Label check_structure_ = 0;                 // the nil test before a structure is used
    uint32_t segment_at_ = 0;                   // the entry's `add ax, paragraphs`
    uint32_t initial_sp_at_ = 0;                // the entry's `mov sp, ...`
};

}  // namespace compiler
