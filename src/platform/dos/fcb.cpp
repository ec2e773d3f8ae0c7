/*
 * Converts between typed text, host file names and the blank-padded 11-byte form, and compares
 * names in that form. parse_file_name is lenient: it drops characters beyond a field's width,
 * spreads '*' into '?' and reports where it stopped. fcb_from_host_name is strict and yields
 * nothing for a name that does not fit. Both raise ASCII letters to upper case, so fcb_matches can
 * compare byte by byte.
 */
#include "platform/dos/fcb.h"

#include <cstring>

namespace platform::dos {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

bool terminator(char c) {
    // The cast keeps bytes from 80h up from counting as negative and so as control characters.
    return uint8_t(c) <= 0x20 || std::strchr(".\"/\\[]<>|:;,=+", c) != nullptr;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Fills `field` from text at i up to a terminator; true if any character
// was there.
bool parse_field(std::string_view text, size_t& i, char* field, size_t width) {
    const size_t start = i;
    size_t k = 0;
    while (i < text.size() && !terminator(text[i])) {
        const char c = text[i++];
        if (c == '*') {
            while (k < width) field[k++] = '?';
        } else if (k < width) {
            field[k++] = upper(c);
        }
    }
    return i > start;
}

// Characters a DOS file name may hold, besides letters and digits.
bool dos_name_char(char c) {
    if (uint8_t(c) >= 0x80) return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the string's closing NUL, hence the separate test for it.
    return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr && c != '\0';
}

}  // namespace

ParsedFileName parse_file_name(std::string_view text, uint8_t flags) {
    ParsedFileName p;
    p.name.fill(' ');
    size_t i = 0;
    while (i < text.size() && blank(text[i])) ++i;
    if ((flags & parse_flags::kSkipSeparators) && i < text.size() && std::strchr(":;,=+", text[i]) && text[i]) {
        ++i;
        while (i < text.size() && blank(text[i])) ++i;
    }
    // Without a letter before the colon i stays put, so "1:X" gives the name "1" and stops at the
    // colon.
    if (i + 1 < text.size() && text[i + 1] == ':') {
        const char d = upper(text[i]);
        if (d >= 'A' && d <= 'Z') {
            p.drive_given = true;
            p.drive = uint8_t(d - 'A' + 1);
            i += 2;
        }
    }
    p.name_given = parse_field(text, i, p.name.data(), 8);
    if (i < text.size() && text[i] == '.') {
        ++i;
        p.extension_given = true;
        parse_field(text, i, p.name.data() + 8, 3);
    }
    p.end = i;
    return p;
}

std::optional<FcbName> fcb_from_host_name(std::string_view name) {
    FcbName f;
    f.fill(' ');
    if (name == "." || name == "..") {
        std::memcpy(f.data(), name.data(), name.size());
        return f;
    }
    const size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    // An empty base refuses names such as ".rc". In "A.B.C" the extension "B.C" passes the length
    // test here, and its dot is refused by dos_name_char below.
    if (base.empty() || base.size() > 8 || ext.size() > 3) return std::nullopt;
    if (dot != std::string_view::npos && ext.empty()) return std::nullopt;  // "NAME." is no host name DOS could make
    for (char c : base)
        if (!dos_name_char(c)) return std::nullopt;
    for (char c : ext)
        if (!dos_name_char(c)) return std::nullopt;
    for (size_t k = 0; k < base.size(); ++k) f[k] = upper(base[k]);
    for (size_t k = 0; k < ext.size(); ++k) f[8 + k] = upper(ext[k]);
    return f;
}

std::string name_from_fcb(const FcbName& fcb) {
    std::string s;
    for (size_t k = 0; k < 8 && fcb[k] != ' '; ++k) s += fcb[k];
    if (fcb[8] != ' ') {
        s += '.';
        for (size_t k = 8; k < 11 && fcb[k] != ' '; ++k) s += fcb[k];
    }
    return s;
}

bool fcb_matches(const FcbName& pattern, const FcbName& name) {
    for (size_t k = 0; k < 11; ++k)
        if (pattern[k] != '?' && pattern[k] != name[k]) return false;
    return true;
}

bool has_wildcards(const FcbName& fcb) {
    for (char c : fcb)
        if (c == '?') return true;
    return false;
}

}  // namespace platform::dos
