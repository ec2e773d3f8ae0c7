// The parser: tokens to the syntax tree. Recursive descent, one function a
// rule; expressions by precedence levels, loosest first:
//   or, and, not, comparisons (== != < <= > >= is as), ++, + -, * / rem,
//   unary -, then calls, indexing, field access and brackets.
// After a syntax error the rest of the line is skipped and parsing goes on
// with the next statement; one error is reported per line at most.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/arena.h"
#include "compiler/ast.h"
#include "compiler/diagnostics.h"
#include "compiler/token.h"

namespace compiler {

class Parser {
public:
    Parser(const std::vector<Token>& tokens, Arena& arena, Diagnostics& diagnostics);
    Program parse();

private:
    struct Abort {};  // unwinds to the statement after a reported error

    // tokens
    const Token& peek(size_t ahead = 0) const;
    const Token& next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
    bool at(Tok kind) const { return peek().kind == kind; }
    bool accept(Tok kind);
    const Token& expect(Tok kind, std::string_view what);
    [[noreturn]] void fail(const Token& at, const std::string& message);
    void report(Position at, const std::string& message);
    void skip_line();
    void skip_newlines();
    bool at_terminator() const;

    // statements
    Block block();
    Stmt* statement();
    void end_of_statement();
    void expect_end(Tok closer, std::string_view construct, Position opened);
    Stmt* var_statement(bool is_let);
    Stmt* class_statement();
    Stmt* proc_statement();
    Stmt* if_statement();
    Stmt* while_statement();
    Stmt* repeat_statement();
    Stmt* for_statement();
    Stmt* case_statement();
    Stmt* write_statement();
    Stmt* return_statement();
    Stmt* simple_statement();
    TypeSyntax* type();

    // expressions
    Expr* expression();
    Expr* or_expr();
    Expr* and_expr();
    Expr* not_expr();
    Expr* comparison();
    Expr* concatenation();
    Expr* sum();
    Expr* product();
    Expr* unary();
    Expr* postfix();
    Expr* primary();
    std::vector<Expr*> arguments(Tok close);
    Expr* binary(BinaryOp op, Position at, Expr* left, Expr* right);
    Expr* int_literal(const Token& t, bool negated);

    template <typename T>
    T* expr(ExprKind kind, Position at) {
        T* e = arena_.make<T>();
        e->kind = kind;
        e->at = at;
        return e;
    }
    template <typename T>
    T* stmt(StmtKind kind, Position at) {
        T* s = arena_.make<T>();
        s->kind = kind;
        s->at = at;
        return s;
    }

    const std::vector<Token>& tokens_;
    Arena& arena_;
    Diagnostics& diagnostics_;
    size_t pos_ = 0;
    uint32_t last_error_line_ = 0;
    std::unordered_map<std::string_view, uint32_t> literal_index_;
    std::vector<std::string_view> literals_;
};

}  // namespace compiler
