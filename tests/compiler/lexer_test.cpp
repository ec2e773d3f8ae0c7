// The lexer's numbers, escapes and line rules, case by case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/lexer.h"

namespace compiler {
namespace {

// A lexed text; the lexer stays alive, as the tokens point into its strings.
struct Lexed {
    // Members are initialised in the order they are declared, not in the order of this list. Each
    // one is built from those before it, so source, diagnostics, lexer and tokens must keep their
    // order below.
    explicit Lexed(const std::string& text)
        : source("t.b", text), diagnostics(source), lexer(source, diagnostics), tokens(lexer.tokens()) {
        // The messages are collected after lexing, in their order and each with a line feed, so an
        // empty string means that there were none.
        for (const auto& e : diagnostics.errors()) errors += e.message + "\n";
    }
    SourceText source;
    Diagnostics diagnostics;
    Lexer lexer;
    std::vector<Token> tokens;
    std::string errors;
};

struct NumberCase {
    const char* text;
    Tok kind;
    int32_t value;     // Int: the value as written
    const char* error;  // "" for none
};

// Hexadecimal literals keep their unsigned value here: 0xFFFF is 65535, not -1. A bad number still
// yields an Int token beside its message, with the value 0 when it is out of range or lacks
// digits, while `12abc` keeps the 12 read before the letter.
TEST(Lexer, Numbers) {
    const NumberCase cases[] = {
        {"0", Tok::Int, 0, ""},
        {"32767", Tok::Int, 32767, ""},
        {"32768", Tok::Int, 32768, ""},  // allowed after a unary minus; the parser decides
        {"32769", Tok::Int, 0, "expected an integer literal of at most 32767, found 32769\n"},
        {"99999999999", Tok::Int, 0, "expected an integer literal of at most 32767, found 99999999999\n"},
        {"0x0", Tok::Int, 0, ""},
        {"0xFFFF", Tok::Int, 0xFFFF, ""},
        {"0xabCD", Tok::Int, 0xABCD, ""},
        {"0x10000", Tok::Int, 0, "expected a hexadecimal literal of at most 0xFFFF, found 0x10000\n"},
        {"0x", Tok::Int, 0, "expected hexadecimal digits after 0x, found `0x`\n"},
        {"0xZ1", Tok::Int, 0, "expected hexadecimal digits after 0x, found `0xZ1`\n"},
        {"12abc", Tok::Int, 12, "expected a space or an operator after the number, found `a`\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Lexed l(c.text);
        // Stops the case before tokens[0] is read from an empty list.
        ASSERT_GE(l.tokens.size(), 1u);
        EXPECT_EQ(l.tokens[0].kind, c.kind);
        EXPECT_EQ(l.tokens[0].int_value, c.value);
        EXPECT_EQ(l.errors, c.error);
    }
}

// Either a dot or an exponent makes a number real, and the digits before the dot may be missing:
// `2e10` and `.5e-3` both count.
TEST(Lexer, Reals) {
    const std::pair<const char*, double> cases[] = {
        {"1.5", 1.5}, {"2e10", 2e10}, {".5e-3", 0.5e-3}, {"3.25E+2", 325.0}, {"0.0", 0.0},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        const Lexed l(text);
        EXPECT_EQ(l.tokens[0].kind, Tok::Real);
        EXPECT_DOUBLE_EQ(l.tokens[0].real_value, value);
        EXPECT_EQ(l.errors, "");
    }
    // "1." is the number 1 and a dot; "2e" is 2 and the name e.
    const Lexed l("x = 2 e");
    // The tokens are x, =, 2 and e, so index 2 is the number; the space keeps the e from being
    // taken as an exponent.
    EXPECT_EQ(l.tokens[2].kind, Tok::Int);
}

TEST(Lexer, StringEscapes) {
    // Raw strings hand the backslashes to the lexer untouched. The expected text with \x00 is
    // built with its length of 4, as a plain C string would end at the zero byte and lose the `!`.
    const std::pair<const char*, std::string> cases[] = {
        {R"("plain")", "plain"},
        {R"("a\nb\tc\rd")", "a\nb\tc\rd"},
        {R"("\\ and \"")", "\\ and \""},
        {R"("\x41\x7a\x00!")", std::string("Az\0!", 4)},
        {R"("")", ""},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        const Lexed l(text);
        EXPECT_EQ(l.tokens[0].kind, Tok::String);
        EXPECT_EQ(std::string(l.tokens[0].text), value);
        EXPECT_EQ(l.errors, "");
    }
}

TEST(Lexer, StringErrors) {
    // A string broken over two lines gives two messages: the first line never closes its quote,
    // and the quote that ends the second line opens another string.
    const std::pair<const char*, const char*> cases[] = {
        {R"("open)", "expected `\"` to close the string before the end of the line\n"},
        {"\"two\nlines\"", "expected `\"` to close the string before the end of the line\n"
                           "expected `\"` to close the string before the end of the line\n"},
        {R"("\q")", "expected one of the escapes \\n \\t \\r \\\\ \\\" \\xHH, found \\q\n"},
        {R"("\x4")", "expected two hexadecimal digits after \\x\n"},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Lexed(text).errors, error);
    }
    EXPECT_EQ(Lexed("\"" + std::string(999, 'x') + "\"").errors, "");
    EXPECT_EQ(Lexed("\"" + std::string(1000, 'x') + "\"").errors, "expected a string literal of at most 999 characters, found 1000\n");
    // The limit applies to the decoded text: 998 letters and one line feed make 999, though the
    // source spells 1000 characters between the quotes.
    EXPECT_EQ(Lexed("\"" + std::string(998, 'x') + "\\n\"").errors, "");  // escapes count as one
}

std::vector<Tok> kinds(const std::string& text) {
    std::vector<Tok> out;
    // Binding the loop to a member of the temporary keeps the whole Lexed alive until the loop
    // ends. Going through a function that returns a reference would not do so before C++23.
    for (const Token& t : Lexed(text).tokens) out.push_back(t.kind);
    return out;
}

TEST(Lexer, StatementsEndAtLineEndsUnlessTheLineGoesOn) {
    using enum Tok;
    // The last statement gets its Newline even though the text has no line feed at its end, so End
    // always follows a Newline in these cases.
    EXPECT_EQ(kinds("a\nb"), (std::vector<Tok>{Name, Newline, Name, Newline, End}));
    EXPECT_EQ(kinds("a;b"), (std::vector<Tok>{Name, Newline, Name, Newline, End}));
    EXPECT_EQ(kinds("a +\nb"), (std::vector<Tok>{Name, Plus, Name, Newline, End}));
    EXPECT_EQ(kinds("a and\nb"), (std::vector<Tok>{Name, And, Name, Newline, End}));
    EXPECT_EQ(kinds("f(a,\nb)"), (std::vector<Tok>{Name, LParen, Name, Comma, Name, RParen, Newline, End}));
    // The line ends in a name, which would normally end the statement; the open bracket alone
    // suppresses the Newline.
    EXPECT_EQ(kinds("[a\n]"), (std::vector<Tok>{LBracket, Name, RBracket, Newline, End}));
    // `=` does not carry a line on, nor do empty lines and comments make tokens.
    EXPECT_EQ(kinds("a =\nb"), (std::vector<Tok>{Name, Assign, Newline, Name, Newline, End}));
    // However many blank or comment lines lie between them, two statements are separated by one
    // Newline, and a carriage return before the line feed adds none.
    EXPECT_EQ(kinds("a # note\n\n\n# more\nb\r\n"), (std::vector<Tok>{Name, Newline, Name, Newline, End}));
}

TEST(Lexer, OperatorsAndKeywords) {
    using enum Tok;
    EXPECT_EQ(kinds("== != <= >= < > ++ + -> - = * / . : rem"),
              (std::vector<Tok>{Eq, Ne, Le, Ge, Lt, Gt, PlusPlus, Plus, Arrow, Minus, Assign, Star, Slash,
                                Dot, Colon, Rem, Newline, End}));
    // A keyword must match the whole word and its case: `whilex` and `End` are names. The keyword
    // `end` is KwEnd because End stands for the end of the text.
    EXPECT_EQ(kinds("while whilex end End"), (std::vector<Tok>{While, Name, KwEnd, Name, Newline, End}));
}

TEST(Lexer, PositionsCountFromOne) {
    const Lexed l("var x\n  \"s\"\n");
    // The tokens are var, x, Newline, the string, Newline and End. A string's position is that of
    // its opening quote, here column 3 after two spaces.
    EXPECT_EQ(l.tokens[1].at.line, 1u);
    EXPECT_EQ(l.tokens[1].at.column, 5u);
    EXPECT_EQ(l.tokens[3].at.line, 2u);
    EXPECT_EQ(l.tokens[3].at.column, 3u);
    // The end of the file stands behind the last line's last character.
    EXPECT_EQ(l.tokens.back().at.line, 2u);
    // The second line has five characters, so End is at column 6; the final line feed does not
    // move it to a third line.
    EXPECT_EQ(l.tokens.back().at.column, 6u);
}

}  // namespace
}  // namespace compiler
