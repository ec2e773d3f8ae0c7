// Keyword spellings and the way messages name tokens.
#include "compiler/token.h"

#include "compiler/diagnostics.h"

#include <array>
#include <utility>

namespace compiler {

namespace {
// One table of spellings serves both directions: keyword() turns a word into its kind by searching
// the front part, and describe() turns a kind back into its quoted spelling for a message. Kinds
// without a fixed spelling, such as names and numbers, are worded by switches before the table is
// consulted. The table is constant, so the functions share no changing state and can be called in
// any order.
struct Spelling {
    Tok kind;
    std::string_view text;
};
constexpr std::array<Spelling, 60> kSpellings{{
    {Tok::Abort, "abort"},       {Tok::And, "and"},         {Tok::As, "as"},
    {Tok::Break, "break"},       {Tok::By, "by"},           {Tok::Case, "case"},
    {Tok::Class, "class"},       {Tok::Continue, "continue"}, {Tok::Delete, "delete"},
    {Tok::Do, "do"},             {Tok::Elif, "elif"},       {Tok::Else, "else"},
    {Tok::KwEnd, "end"},         {Tok::Export, "export"},   {Tok::False, "false"},
    {Tok::For, "for"},           {Tok::From, "from"},       {Tok::If, "if"},
    {Tok::Import, "import"},     {Tok::In, "in"},           {Tok::Is, "is"},
    {Tok::Let, "let"},           {Tok::Nil, "nil"},         {Tok::Not, "not"},
    {Tok::Of, "of"},             {Tok::Or, "or"},           {Tok::Proc, "proc"},
    {Tok::Rem, "rem"},           {Tok::Repeat, "repeat"},   {Tok::Return, "return"},
    {Tok::Segment, "segment"},   {Tok::Table, "table"},     {Tok::Then, "then"},
    {Tok::To, "to"},             {Tok::True, "true"},       {Tok::Until, "until"},
    {Tok::Var, "var"},           {Tok::While, "while"},     {Tok::Write, "write"},
    {Tok::LParen, "("},          {Tok::RParen, ")"},        {Tok::LBracket, "["},
    {Tok::RBracket, "]"},        {Tok::Comma, ","},         {Tok::Colon, ":"},
    {Tok::Dot, "."},             {Tok::Arrow, "->"},        {Tok::Assign, "="},
    {Tok::Eq, "=="},             {Tok::Ne, "!="},           {Tok::Lt, "<"},
    {Tok::Le, "<="},             {Tok::Gt, ">"},            {Tok::Ge, ">="},
    {Tok::Plus, "+"},            {Tok::Minus, "-"},         {Tok::Star, "*"},
    {Tok::Slash, "/"},           {Tok::PlusPlus, "++"},     {Tok::End, ""},
}};
// keyword() searches just this many entries, so a new keyword must go among them and raise this
// count; placed after them, it would be read as a name.
constexpr size_t kKeywords = 39;  // the first entries of kSpellings
}  // namespace

Tok keyword(std::string_view word) {
    // A quick rejection before the search: the keywords have 2 letters (as) to 8 (continue) and
    // begin with a to w (write). A keyword outside these bounds needs them widened or it is never
    // found. The length is tested first, so an empty word never reaches word[0].
    if (word.size() < 2 || word.size() > 8 || word[0] < 'a' || word[0] > 'w') return Tok::Name;
    for (size_t i = 0; i < kKeywords; ++i)
        if (kSpellings[i].text == word) return kSpellings[i].kind;
    return Tok::Name;
}

std::string describe(Tok kind) {
    switch (kind) {
    case Tok::End: return "the end of the file";
    case Tok::Newline: return "the end of the line";
    case Tok::Name: return "a name";
    case Tok::Int: return "a number";
    case Tok::Real: return "a number";
    case Tok::String: return "a string";
    default: break;
    }
    // End was answered by the switch, so its empty spelling is never quoted here.
    for (const Spelling& s : kSpellings)
        if (s.kind == kind) return quoted(s.text);
    return "a token";
}

std::string describe(const Token& t) {
    switch (t.kind) {
    case Tok::Newline:
        if (t.text == ";") return "`;`";
        // A Newline token with empty text stands for the end of the file.
        return t.text.empty() ? "the end of the file" : "the end of the line";
    case Tok::Name: return "the name " + quoted(t.text);
    case Tok::Int:
    case Tok::Real: return "the number " + std::string(t.text);
    case Tok::String: return "a string";
    default: return describe(t.kind);
    }
}

bool continues_line(Tok kind) {
    switch (kind) {
    case Tok::Comma: case Tok::And: case Tok::Or: case Tok::Rem: case Tok::Is: case Tok::As:
    case Tok::Eq: case Tok::Ne: case Tok::Lt: case Tok::Le: case Tok::Gt: case Tok::Ge:
    case Tok::Plus: case Tok::Minus: case Tok::Star: case Tok::Slash: case Tok::PlusPlus:
        return true;
    default: return false;
    }
}

}  // namespace compiler
