// Code generation: the checked tree to 8086 machine code that calls the
// standard procedures through link traps.
//
// Values: ints, bools and files are words, computed into AX; a real is 8
// bytes pushed on the stack, where the real procedures work on it; every
// value held as a PID (strings, vectors, tables, structures, images) is 16
// bytes pushed, so it lies between SS:SP and the PID register while it is
// in use. Variables live in the globals frame (the main program's) or in the
// frame of their procedure (BP-relative), 2, 8 or 16 bytes.
//
// Procedures are near procedures: the caller reserves 8 or 16 bytes for a
// real or PID result, pushes the arguments in order (the first highest) and
// calls; the callee checks the stack, builds its frame, leaves a word result
// in AX or writes the other results into the reserved bytes, and pops the
// arguments (RET n). A code segment's exported procedures are far
// procedures (RETF n), and an imported one is called through a far address
// in the code segment that its first call binds (_bind).
//
// The line-number cell is stored lazily: before anything that can end in a
// run-time error (a standard procedure, a division, a call of the
// program's own procedures), and only when the cell does not already hold
// the line. After a call of one of the program's procedures the cell's
// content is unknown, so the next such operation stores the line again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/assembler.h"
#include "compiler/ast.h"
#include "compiler/builtins.h"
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
    // A program: its code segment, the entry at 0000h. A code segment: the
    // image of its file (segment_image.h), for offset 100h.
    std::vector<uint8_t> code;
    // The standard procedures the code's link traps name, each once.
    std::vector<std::string> procedures;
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
        int16_t result_offset = 0;  // BP offset of a real or PID result's room
        bool far = false;           // an exported procedure: RETF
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
    void segment_image();
    void counted(std::string_view text);
    void procedure(const ProcInfo* proc);
    void helpers();
    void constants();
    Storage allocate(uint16_t bytes);
    x86::Mem place(const Storage& s) const;
    void address_of(const Storage& s);  // AX = its offset in the data segment
    bool is_pid(TypeId t) const;
    bool is_real(TypeId t) const;
    bool is_word(TypeId t) const { return !is_pid(t) && !is_real(t); }
    uint16_t size_of(TypeId t) const;
    static bool constant_int(const Expr* e, int16_t& value);  // a literal, or a let of one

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
    void trap(std::string_view name);                     // every link trap goes here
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
    void real(const Expr* e);                     // 8 bytes pushed
    void value(const Expr* e);                    // pushed, whatever its type
    void value_as(const Expr* e, TypeId want);    // pushed as `want` (an int widened to a real)
    void widen();                                 // the int in AX pushed as a real (_float_top)
    void real_operands(const Expr* l, const Expr* r);  // both pushed as reals, l below r
    void real_arithmetic(const BinaryExpr* e);
    void push_real_constant(double v);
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
    void push_words_at(x86::Mem m, int words);  // the first word lowest
    void pop_words_to(x86::Mem m, int words);
    void copy_words(x86::Mem from, x86::Mem to, int words);  // through AX
    void upper_bound(x86::Mem vector, Position at);         // _upbop of the vector there, into AX
    void element_to(x86::Mem vector, x86::Mem index, x86::Mem to, Position at);  // a pointer element (_subvp)
    void push_pid_register();
    void test_nil_top(Label is_nil);              // jumps when the PID on top is nil (keeps it)
    void structure_address(const Expr* base, const ClassInfo* cls, Position at, uint16_t depth_above);
    void validate_structure(Label descriptor, Position at);  // SS:SI the PID's cell; ES:BX its byte 0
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

    // ---- tables (gen_tables.cpp) ----
    void make_table(const TableExpr* e);
    void table_lookup(const IndexExpr* e);
    void table_store(const IndexExpr* target, const Expr* value);
    void table_delete(const DeleteStmt* s);
    void for_in_table(const ForInStmt* s);
    void push_slot_of_kind(uint8_t kind);         // a value slot: the kind byte, the rest zero

    // ---- images (gen_images.cpp) ----
    void make_image(const CallExpr* e);
    void screen_image(const CallExpr* e);
    void view(const CallExpr* e);
    void image_helpers();

    // ---- built-in procedures (gen_builtins.cpp) ----
    void builtin(const CallExpr* e);
    void bounds(const CallExpr* e, Builtin b);
    void make_vector(const CallExpr* e);
    void slice(const Expr* s, const Expr* start, const Expr* length, Position at);
    void library_word(std::string_view name, Position at, uint16_t operand_bytes, uint16_t result_at);
    void reader(const CallExpr* e, std::string_view name, uint16_t result_bytes);
    void library(const CallExpr* e, const LibraryCall& lib);
    void palette(const CallExpr* e);
    void plot(const CallExpr* e);
    void persistent(const CallExpr* e);
    void file_or_standard_input(const CallExpr* e);

    // constants kept in the code segment
    Label message(std::string_view text);          // NUL-terminated, for _saerror
    Label descriptor(const ClassInfo* cls);
    Label record(const std::array<uint8_t, 16>& descriptor);  // a run-time system record's class
    Label helper(Label& label);                    // a shared routine, emitted when first asked for

    // A procedure imported from a code segment: the far address its first
    // call binds, the routine that binds it, and the three texts _bind takes.
    struct Import {
        Label cell = 0, bind = 0, name = 0, type = 0, segment = 0;
    };
    void bind_routine(const ProcInfo* proc, const Import& imp);
    void text_constant(Label label, std::string_view text);  // a 16-bit length, then the characters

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
    std::vector<Import> imports_;               // by procedure index (imported ones)
    std::vector<std::pair<std::array<uint8_t, 16>, Label>> records_;
    std::vector<std::string> trapped_;
    std::vector<Label> literal_text_;           // each literal's length and characters
    std::vector<Label> descriptors_;            // each class's descriptor
    std::vector<std::pair<std::string, Label>> messages_;
    uint16_t cached_literals_ = 0;
    uint16_t literal_base_ = 0;                 // PID cell of literal 0 ... downward
    uint16_t floor_ = 0;
    Label overflow_ = 0;                        // the stack-overflow report
    Label make_literal_ = 0;                    // makes a cached literal's string
    Label check_structure_ = 0;                 // the nil test before a structure is used
    Label mark_nil_ = x86::kNoLabel;            // a nil value about to enter a table as the nil slot
    Label unmark_nil_ = x86::kNoLabel;          // the nil slot just looked up, back to nil
    Label make_image_ = x86::kNoLabel;
    Label screen_image_ = x86::kNoLabel;
    Label view_image_ = x86::kNoLabel;
    uint32_t segment_at_ = 0;                   // the entry's `add ax, paragraphs`
    uint32_t initial_sp_at_ = 0;                // the entry's `mov sp, ...`
};

}  // namespace compiler
