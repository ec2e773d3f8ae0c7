// The syntax tree: what the parser builds, the checker completes (the type
// of every expression, the symbol every name stands for) and the code
// generator reads. It is the one thing the phases share. Nodes live in the
// compilation's arena; a node's kind tells which struct it is.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "compiler/source.h"
#include "compiler/types.h"

namespace compiler {

struct Symbol;
struct ClassInfo;
struct FieldInfo;

// A type as written: int, Person, [string], table of int.
struct TypeSyntax {
    enum Kind : uint8_t { Named, Vector, Table } kind = Named;
    Position at;
    std::string_view name;          // Named
    TypeSyntax* element = nullptr;  // Vector, Table
};

// ---- expressions -------------------------------------------------------

enum class ExprKind : uint8_t {
    Int, Real, String, Bool, Nil, Name, Unary, Binary, Call, Index, Field, Vector, Is, As, Table,
};
enum class UnaryOp : uint8_t { Neg, Not };
enum class BinaryOp : uint8_t { Or, And, Eq, Ne, Lt, Le, Gt, Ge, Concat, Add, Sub, Mul, Div, Rem };

struct Expr {
    ExprKind kind;
    Position at;
    TypeId type = types::kError;  // set by the checker
};

struct IntLit : Expr {
    int16_t value = 0;
};
struct RealLit : Expr {
    double value = 0;
};
struct StringLit : Expr {
    std::string_view value;
    uint32_t literal = 0;  // index among the program's distinct literals
};
struct BoolLit : Expr {
    bool value = false;
};
struct NilLit : Expr {};
struct NameExpr : Expr {
    std::string_view name;
    Symbol* symbol = nullptr;
};
struct UnaryExpr : Expr {
    UnaryOp op = UnaryOp::Neg;
    Expr* operand = nullptr;
};
struct BinaryExpr : Expr {
    BinaryOp op = BinaryOp::Add;
    Expr* left = nullptr;
    Expr* right = nullptr;
};
// name(args): a procedure, a class's constructor or a built-in procedure.
struct CallExpr : Expr {
    std::string_view name;
    std::span<Expr*> args;
    Symbol* callee = nullptr;
};
struct IndexExpr : Expr {
    Expr* base = nullptr;
    Expr* index = nullptr;
};
struct FieldExpr : Expr {
    Expr* base = nullptr;
    std::string_view name;
    const ClassInfo* cls = nullptr;  // the class whose field this is
    const FieldInfo* field = nullptr;
};
struct VectorExpr : Expr {
    std::span<Expr*> elements;
};
// e is C, e as C
struct ClassTestExpr : Expr {
    Expr* value = nullptr;
    std::string_view class_name;
    Position class_at;
    const ClassInfo* cls = nullptr;
};
// table(default)
struct TableExpr : Expr {
    std::span<Expr*> args;
};

template <typename T>
T* as(Expr* e) {
    return static_cast<T*>(e);
}
template <typename T>
const T* as(const Expr* e) {
    return static_cast<const T*>(e);
}

// ---- statements --------------------------------------------------------

enum class StmtKind : uint8_t {
    Var, Assign, Call, If, While, Repeat, ForRange, ForIn, Case, Break, Continue, Return, Abort,
    Write, Delete, Proc, Class,
};

struct Stmt {
    StmtKind kind;
    Position at;
};
using Block = std::span<Stmt*>;

// let name [: T] = e, var name [: T] = e
struct VarStmt : Stmt {
    bool is_let = false;
    std::string_view name;
    TypeSyntax* declared = nullptr;
    Expr* init = nullptr;
    Symbol* symbol = nullptr;
};
struct AssignStmt : Stmt {
    Expr* target = nullptr;  // a name, v[i] or p.f
    Expr* value = nullptr;
};
struct CallStmt : Stmt {
    CallExpr* call = nullptr;
};
struct IfArm {
    Position at;
    Expr* condition = nullptr;
    Block body;
};
struct IfStmt : Stmt {
    std::span<IfArm> arms;  // if, then each elif
    Block otherwise;
    bool has_else = false;
};
struct WhileStmt : Stmt {
    Expr* condition = nullptr;
    Block body;
};
struct RepeatStmt : Stmt {
    Block body;
    Position until_at;
    Expr* condition = nullptr;
};
// for i = a to b [by s] do ... end
struct ForRangeStmt : Stmt {
    std::string_view var;
    Position var_at;
    Expr* from = nullptr;
    Expr* to = nullptr;
    Expr* step = nullptr;  // null: 1
    Block body;
    Symbol* symbol = nullptr;
};
// for x in v do ... end
struct ForInStmt : Stmt {
    std::string_view var;
    Position var_at;
    Expr* sequence = nullptr;
    Block body;
    Symbol* symbol = nullptr;
};
struct CaseArm {
    Position at;
    std::span<Expr*> labels;
    Block body;
};
struct CaseStmt : Stmt {
    Expr* subject = nullptr;
    std::span<CaseArm> arms;
    Block otherwise;
    bool has_else = false;
};
struct ReturnStmt : Stmt {
    Expr* value = nullptr;
};
struct WriteItem {
    Expr* value = nullptr;
    Expr* width = nullptr;   // e : w
    Expr* spaces = nullptr;  // e : w : s
};
struct WriteStmt : Stmt {
    Expr* file = nullptr;  // write to f: ...; null for standard output
    std::span<WriteItem> items;
};
struct DeleteStmt : Stmt {
    Expr* target = nullptr;
};
struct Param {
    std::string_view name;
    Position at;
    TypeSyntax* type = nullptr;
    Symbol* symbol = nullptr;
};
struct ProcStmt : Stmt {
    std::string_view name;
    Position name_at;
    std::span<Param> params;
    TypeSyntax* result = nullptr;
    Block body;
    Position end_at;
    Symbol* symbol = nullptr;
};
struct FieldDecl {
    std::string_view name;
    Position at;
    TypeSyntax* type = nullptr;
};
struct ClassStmt : Stmt {
    std::string_view name;
    Position name_at;
    std::span<FieldDecl> fields;
    Symbol* symbol = nullptr;
};

template <typename T>
T* as(Stmt* s) {
    return static_cast<T*>(s);
}
template <typename T>
const T* as(const Stmt* s) {
    return static_cast<const T*>(s);
}

// A whole source file: its statements, declarations among them, and its
// distinct string literals in order of first appearance.
struct Program {
    Block statements;
    std::span<std::string_view> literals;
};

}  // namespace compiler
