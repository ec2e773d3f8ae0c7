// Scanning Brindle source into tokens.
#include "compiler/lexer.h"

#include <algorithm>
#include <cstdlib>

namespace compiler {

namespace {
// The tests compare against fixed ASCII ranges, so they do not depend on the locale, and a byte
// above 0x7F matches none of them whether char is signed or not.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || is_digit(c); }
// The caller must have checked is_hex. Setting bit 0x20 folds a capital onto its small letter, so
// `B` (0x42) becomes `b` (0x62) and gives 11.
int hex_value(char c) {
    if (is_digit(c)) return c - '0';
    return (c | 0x20) - 'a' + 10;
}
}  // namespace

Lexer::Lexer(const SourceText& source, Diagnostics& diagnostics)
    : source_(source), text_(source.text()), diagnostics_(diagnostics) {}

// The position comes from the current line_ and line_start_, so a token has to be pushed before
// newline() moves them on. The text is a slice of the source, not a copy.
void Lexer::push(Tok kind, uint32_t begin, uint32_t end) {
    Token t;
    t.kind = kind;
    t.at = position(begin);
    t.text = text_.substr(begin, end - begin);
    out_.push_back(t);
}

void Lexer::newline(uint32_t at) {
    // A line end ends the statement unless a bracket is open or the line
    // stopped after an operator or a comma; empty lines make no token.
    if (depth_ == 0 && !out_.empty() && out_.back().kind != Tok::Newline &&
        !continues_line(out_.back().kind))
        push(Tok::Newline, at, at + 1);
    // This comes after the push, which still needs the old line's state. The character behind the
    // line end then gets column 1.
    ++line_;
    line_start_ = at + 1;
}

// The first character picks the scanner, and each branch moves pos_ on by at least one character,
// so the loop ends on malformed input too. Errors go to the diagnostics and scanning continues.
std::vector<Token> Lexer::tokens() {
    out_.reserve(text_.size() / 4 + 16);
    const uint32_t n = uint32_t(text_.size());
    while (pos_ < n) {
        const char c = text_[pos_];
        if (c == '\n') {
            newline(pos_);
            ++pos_;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
            ++pos_;
        } else if (c == '#') {
            while (pos_ < n && text_[pos_] != '\n') ++pos_;
        } else if (c == ';') {
            // Unlike a line end, `;` looks neither at depth_ nor at a trailing operator. A run of
            // them, or one after a line end, still leaves a single Newline token.
            if (!out_.empty() && out_.back().kind != Tok::Newline) push(Tok::Newline, pos_, pos_ + 1);
            ++pos_;
        } else if (is_digit(c) || (c == '.' && pos_ + 1 < n && is_digit(text_[pos_ + 1]))) {
            number(pos_);
        } else if (c == '"') {
            string_literal(pos_);
        } else if (is_name_start(c)) {
            name(pos_);
        } else if (!operator_token(pos_)) {
            // Without the cast, a byte above 0x7F could be negative where char is signed, and
            // would be printed so. operator_token leaves pos_ alone when it returns false, hence
            // the step over the character below.
            const unsigned char u = static_cast<unsigned char>(c);
            diagnostics_.error(position(pos_),
                               u >= 0x20 && u < 0x7F
                                   ? "expected a token, found the character `" + std::string(1, c) + "`"
                                   : "expected ASCII text, found the byte " + std::to_string(u));
            ++pos_;
        }
    }
    // The end of the file stands behind the last character of the last line.
    Position end_at = position(pos_);
    if (line_ > 1 && line_start_ == pos_) {
        const size_t before = pos_ >= 2 ? text_.rfind('\n', pos_ - 2) : std::string_view::npos;
        const uint32_t start = before == std::string_view::npos ? 0 : uint32_t(before + 1);
        uint32_t last = pos_ - 1;  // the line end
        if (last > start && text_[last - 1] == '\r') --last;
        end_at = {line_ - 1, last - start + 1};
    }
    // A last statement without a line end gets its Newline here, even with a bracket still open.
    // An empty source gives End alone.
    Token t;
    t.at = end_at;
    t.kind = Tok::Newline;
    if (!out_.empty() && out_.back().kind != Tok::Newline) out_.push_back(t);
    t.kind = Tok::End;
    out_.push_back(t);
    return std::move(out_);
}

void Lexer::number(uint32_t begin) {
    const uint32_t n = uint32_t(text_.size());
    uint32_t p = begin;
    if (text_[p] == '0' && p + 1 < n && (text_[p + 1] == 'x' || text_[p + 1] == 'X')) {
        p += 2;
        int64_t value = 0;
        const uint32_t digits = p;
        while (p < n && is_hex(text_[p])) {
            // Adding digits stops once the value is past kMaxHex, so it reaches at most 0xFFFF *
            // 16 + 15 and a literal of any length cannot overflow.
            if (value <= kMaxHex) value = value * 16 + hex_value(text_[p]);
            ++p;
        }
        while (p < n && is_name_char(text_[p])) ++p;
        // The token covers trailing name characters too: `0x12g4` is one Int with one error, not
        // an Int followed by a name.
        push(Tok::Int, begin, p);
        if (p == digits || !std::all_of(text_.begin() + digits, text_.begin() + p, is_hex))
            diagnostics_.error(position(begin), "expected hexadecimal digits after 0x, found `" +
                                                    std::string(text_.substr(begin, p - begin)) + "`");
        else if (value > kMaxHex)
            diagnostics_.error(position(begin), "expected a hexadecimal literal of at most 0xFFFF, found " +
                                                    std::string(text_.substr(begin, p - begin)));
        out_.back().int_value = int32_t(value > kMaxHex ? 0 : value);
        pos_ = p;
        return;
    }
    int64_t value = 0;
    while (p < n && is_digit(text_[p])) {
        // The same cap as for hexadecimal. 32768 passes because the minus before it is a token of
        // its own; 32769 is reported and stored as 0.
        if (value <= kMaxDecimal + 1) value = value * 10 + (text_[p] - '0');
        ++p;
    }
    bool real = false;
    // The point belongs to the number only if a digit follows, so `1.x` gives Int, Dot and a name.
    // For `.5` the digit loop above takes nothing and this branch does the work.
    if (p + 1 < n && text_[p] == '.' && is_digit(text_[p + 1])) {
        real = true;
        ++p;
        while (p < n && is_digit(text_[p])) ++p;
    }
    if (p < n && (text_[p] == 'e' || text_[p] == 'E')) {
        // q looks ahead and p follows only when a digit is found. In `2e+5` the whole is a Real;
        // in `2e` p stays at the `e`, which is then reported below as a letter after the number.
        uint32_t q = p + 1;
        if (q < n && (text_[q] == '-' || text_[q] == '+')) ++q;
        if (q < n && is_digit(text_[q])) {
            real = true;
            while (q < n && is_digit(text_[q])) ++q;
            p = q;
        }
    }
    if (real) {
        push(Tok::Real, begin, p);
        // strtod needs a terminating zero, which a slice of the source lacks, hence the copy.
        out_.back().real_value = std::strtod(std::string(text_.substr(begin, p - begin)).c_str(), nullptr);
    } else {
        push(Tok::Int, begin, p);
        if (value > kMaxDecimal + 1)
            diagnostics_.error(position(begin), "expected an integer literal of at most 32767, found " +
                                                    std::string(text_.substr(begin, p - begin)));
        out_.back().int_value = int32_t(value > kMaxDecimal + 1 ? 0 : value);
    }
    // The rest of the word is skipped, so `12ab` gives Int 12 and one error without a stray name
    // token.
    if (p < n && is_name_start(text_[p])) {
        diagnostics_.error(position(p), "expected a space or an operator after the number, found `" +
                                            std::string(1, text_[p]) + "`");
        while (p < n && is_name_char(text_[p])) ++p;
    }
    pos_ = p;
}

// A String token is made even after an error. An unclosed string stops in front of the line end,
// which tokens() then handles as usual.
void Lexer::string_literal(uint32_t begin) {
    const uint32_t n = uint32_t(text_.size());
    std::string value;
    uint32_t p = begin + 1;
    bool closed = false;
    while (p < n && text_[p] != '\n') {
        const char c = text_[p];
        if (c == '"') {
            closed = true;
            ++p;
            break;
        }
        if (c != '\\') {
            value += c;
            ++p;
            continue;
        }
        const char e = p + 1 < n ? text_[p + 1] : '\0';
        switch (e) {
        case 'n': value += '\n'; p += 2; break;
        case 't': value += '\t'; p += 2; break;
        case 'r': value += '\r'; p += 2; break;
        case '\\': value += '\\'; p += 2; break;
        case '"': value += '"'; p += 2; break;
        case 'x':
            // The bound p + 3 < n covers both digits. `\x41` adds the one character 4 * 16 + 1 =
            // 65.
            if (p + 3 < n && is_hex(text_[p + 2]) && is_hex(text_[p + 3])) {
                value += char(hex_value(text_[p + 2]) * 16 + hex_value(text_[p + 3]));
                p += 4;
                break;
            }
            diagnostics_.error(position(p), "expected two hexadecimal digits after \\x");
            // Only the `\x` is skipped; what follows is read as ordinary characters of the string.
            p += 2;
            break;
        default:
            diagnostics_.error(position(p), std::string("expected one of the escapes \\n \\t \\r \\\\ "
                                                        "\\\" \\xHH, found \\") +
                                                (e == '\n' || e == '\0' ? std::string() : std::string(1, e)));
            // A backslash at the line end is skipped alone, so the loop still meets the line end
            // and the string is reported as unclosed.
            p += e == '\n' || e == '\0' ? 1 : 2;
            break;
        }
    }
    if (!closed)
        diagnostics_.error(position(begin), "expected `\"` to close the string before the end of the line");
    else if (value.size() > kMaxStringLiteral)
        diagnostics_.error(position(begin), "expected a string literal of at most 999 characters, found " +
                                                std::to_string(value.size()));
    // Appending to a deque leaves its existing strings in place, so the texts of earlier tokens
    // stay valid. push() would give the raw source with its quotes and escapes instead.
    strings_.push_back(std::move(value));
    Token t;
    t.kind = Tok::String;
    t.at = position(begin);
    t.text = strings_.back();
    out_.push_back(t);
    pos_ = p;
}

void Lexer::name(uint32_t begin) {
    uint32_t p = begin;
    while (p < text_.size() && is_name_char(text_[p])) ++p;
    // Keywords and plain names share this scan; keyword() picks the kind from the whole word, so a
    // longer name that begins with a keyword is not split.
    push(keyword(text_.substr(begin, p - begin)), begin, p);
    pos_ = p;
}

// Two-character operators win over their first character, so `a++b` holds a PlusPlus. On false, no
// token is made and pos_ is unchanged.
bool Lexer::operator_token(uint32_t begin) {
    const char c = text_[begin];
    const char d = begin + 1 < text_.size() ? text_[begin + 1] : '\0';
    Tok kind;
    uint32_t length = 1;
    switch (c) {
    case '(': kind = Tok::LParen; ++depth_; break;
    // The count stops at 0. Below it, a stray closing bracket would make the depth_ == 0 test in
    // newline() fail, and later line ends would no longer end statements.
    case ')': kind = Tok::RParen; if (depth_ > 0) --depth_; break;
    case '[': kind = Tok::LBracket; ++depth_; break;
    case ']': kind = Tok::RBracket; if (depth_ > 0) --depth_; break;
    case ',': kind = Tok::Comma; break;
    case ':': kind = Tok::Colon; break;
    case '.': kind = Tok::Dot; break;
    case '*': kind = Tok::Star; break;
    case '/': kind = Tok::Slash; break;
    case '+':
        if (d == '+') { kind = Tok::PlusPlus; length = 2; } else kind = Tok::Plus;
        break;
    case '-':
        if (d == '>') { kind = Tok::Arrow; length = 2; } else kind = Tok::Minus;
        break;
    case '=':
        if (d == '=') { kind = Tok::Eq; length = 2; } else kind = Tok::Assign;
        break;
    case '!':
        if (d != '=') return false;
        kind = Tok::Ne;
        length = 2;
        break;
    case '<':
        if (d == '=') { kind = Tok::Le; length = 2; } else kind = Tok::Lt;
        break;
    case '>':
        if (d == '=') { kind = Tok::Ge; length = 2; } else kind = Tok::Gt;
        break;
    default: return false;
    }
    push(kind, begin, begin + length);
    pos_ = begin + length;
    return true;
}

}  // namespace compiler
