// The tokens of Brindle source.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/source.h"

namespace compiler {

enum class Tok : uint8_t {
    End,      // the end of the file
    Newline,  // the end of a statement: a line end or ';'
    Name,
    Int,
    Real,
    String,
    // keywords
    Abort, And, As, Break, By, Case, Class, Continue, Delete, Do, Elif, Else, KwEnd, Export,
    False, For, From, If, Import, In, Is, Let, Nil, Not, Of, Or, Proc, Rem, Repeat, Return,
    Segment, Table, Then, To, True, Until, Var, While, Write,
    // punctuation and operators
    LParen, RParen, LBracket, RBracket, Comma, Colon, Dot, Arrow, Assign,
    Eq, Ne, Lt, Le, Gt, Ge, Plus, Minus, Star, Slash, PlusPlus,
};

struct Token {
    Tok kind = Tok::End;
    Position at;
    std::string_view text;     // as written (for a string literal: its characters, decoded)
    int32_t int_value = 0;     // Int: 0 to 65535 as written
    double real_value = 0;     // Real
};

// The keyword spelt `word`, or Tok::Name.
Tok keyword(std::string_view word);
// How a message names a token: `then`, the name `x`, the end of the line.
std::string describe(const Token& t);
// How a message names a kind of token: `then`, a name.
std::string describe(Tok kind);

// Operators after which a line goes on (besides an open bracket and a comma).
bool continues_line(Tok kind);

}  // namespace compiler
