// Name and type checking: resolves every name to its symbol, gives every
// expression its type, and reports what does not fit (unknown names, type
// mismatches, wrong argument counts, assignments to a let, break outside a
// loop, a procedure with a result whose end can be reached, ...).
//
// Scopes: the built-in procedures are outermost (a declaration may hide
// them); procedures and classes are visible in the whole file; top-level
// let and var names from their declaration on; block names to the end of
// their block. A procedure's body sees the top-level names declared above
// it, its parameters and its own locals, because bodies are checked where
// they stand in the file.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/arena.h"
#include "compiler/ast.h"
#include "compiler/diagnostics.h"
#include "compiler/symbols.h"
#include "compiler/types.h"

namespace compiler {

// What the code generator needs besides the tree.
struct CheckedProgram {
    std::vector<ClassInfo*> classes;  // in order of declaration
    std::vector<ProcInfo*> procs;     // in order of declaration
};

class Checker {
public:
    Checker(Program& program, Types& types, Arena& arena, Diagnostics& diagnostics);
    CheckedProgram check();

private:
    // scopes (checker.cpp)
    void push_scope() { marks_.push_back(undo_.size()); ++depth_; }
    void pop_scope();
    void declare(Symbol* symbol);
    Symbol* lookup(std::string_view name) const;

    // declarations (checker.cpp)
    void declare_builtins();
    void declare_classes_and_procs();
    void lay_out_class(ClassStmt* decl, ClassInfo* info);
    void resolve_signature(ProcStmt* decl, ProcInfo* info);
    TypeId resolve(const TypeSyntax* syntax);
    Symbol* new_variable(std::string_view name, Position at, TypeId type, bool assignable);

    // statements (checker.cpp); each returns whether its end can be reached
    bool check_block(Block block);
    bool check_scoped(Block block);  // a block with a scope of its own
    bool check_statement(Stmt* s);
    bool check_var(VarStmt* s);
    void check_assign(AssignStmt* s);
    bool check_if(IfStmt* s);
    bool check_loop_body(Block body, const Stmt* loop, bool* has_break);
    // A for loop's body, its variable (a constant) in a scope of its own.
    Symbol* check_loop_with_variable(const Stmt* loop, std::string_view var, Position at, TypeId type, Block body);
    void check_proc(ProcStmt* s);
    bool check_case(CaseStmt* s);
    void check_write(WriteStmt* s);
    void check_return(ReturnStmt* s);
    void check_condition(Expr* e, std::string_view what);

    // expressions (check_expressions.cpp)
    TypeId check_expr(Expr* e, TypeId expected = types::kError);
    TypeId check_value(Expr* e, TypeId expected = types::kError);
    void expect_type(Expr* e, TypeId want, const std::string& what);
    void fit(Expr* e, TypeId t, TypeId want, const std::string& what);  // e, of type t, where want is expected
    TypeId check_name(NameExpr* e);
    TypeId check_unary(UnaryExpr* e);
    TypeId check_binary(BinaryExpr* e, TypeId expected);
    TypeId check_call(CallExpr* e, TypeId expected);
    TypeId check_index(IndexExpr* e);
    TypeId check_field(FieldExpr* e);
    TypeId check_vector(VectorExpr* e, TypeId expected);
    TypeId check_class_test(ClassTestExpr* e);
    bool check_arity(CallExpr* e, size_t least, size_t most);
    const ClassInfo* find_class(std::string_view name, Position at);
    void give_nil_type(Expr* e, TypeId t);

    // built-in procedures (check_builtins.cpp)
    TypeId check_builtin(CallExpr* e, Builtin b, TypeId expected);

    void error(Position at, std::string message) { diagnostics_.error(at, std::move(message)); }
    std::string name(TypeId t) const { return types_.name(t); }

    Program& program_;
    Types& types_;
    Arena& arena_;
    Diagnostics& diagnostics_;
    CheckedProgram out_;

    struct Binding {
        Symbol* symbol;
        uint32_t depth;
    };
    struct Undo {
        std::string_view name;
        Binding previous;
        bool had_previous;
    };
    std::unordered_map<std::string_view, Binding> names_;
    std::vector<Undo> undo_;
    std::vector<size_t> marks_;
    uint32_t depth_ = 0;
    std::unordered_map<std::string_view, ClassInfo*> classes_;

    struct Loop {
        const Stmt* stmt;
        bool has_break;
    };
    std::vector<Loop> loops_;
    ProcInfo* proc_ = nullptr;  // the procedure being checked; null in the main program
    int block_depth_ = 0;       // 1 for the statements directly in the file
};

}  // namespace compiler
