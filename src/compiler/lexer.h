// The lexer: source text to tokens. A statement ends at a line end or ';';
// a line goes on while a bracket is open, and after a binary operator or a
// comma (then no Newline token is made). Comments run from '#' to the line
// end. String literals are decoded here (\n \t \r \\ \" \xHH) and kept by
// the lexer; their tokens' text points into that store.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "compiler/diagnostics.h"
#include "compiler/source.h"
#include "compiler/token.h"

namespace compiler {

constexpr size_t kMaxStringLiteral = 999;
constexpr int32_t kMaxDecimal = 32767;  // 32768 only right after a unary minus
constexpr int32_t kMaxHex = 0xFFFF;

class Lexer {
public:
    Lexer(const SourceText& source, Diagnostics& diagnostics);

    // Every token of the source, ending with one Tok::End.
    std::vector<Token> tokens();

private:
    void push(Tok kind, uint32_t begin, uint32_t end);
    void newline(uint32_t at);
    void number(uint32_t begin);
    void string_literal(uint32_t begin);
    void name(uint32_t begin);
    bool operator_token(uint32_t begin);
    Position position(uint32_t offset) const { return {line_, offset - line_start_ + 1}; }

    const SourceText& source_;
    std::string_view text_;
    Diagnostics& diagnostics_;
    std::vector<Token> out_;
    std::deque<std::string> strings_;
    uint32_t pos_ = 0;
    uint32_t line_ = 1;
    uint32_t line_start_ = 0;
    int depth_ = 0;  // open ( and [

public:
    // The decoded string literals live as long as the lexer.
    const std::deque<std::string>& strings() const { return strings_; }
};

}  // namespace compiler
