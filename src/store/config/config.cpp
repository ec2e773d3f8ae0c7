// The configuration reader: a small formatted-input scanner for exactly the
// directives the six patterns use (literal text, "%s", "%x", white space).
#include "store/config/config.h"

#include <cctype>

namespace store {

namespace {

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool at_end() const { return pos_ >= text_.size(); }
    // A white-space directive: any run of white space, possibly empty.
    void skip_space() {
        while (!at_end() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    // Ordinary characters must match one by one; the first that does not
    // stays unread.
    bool literal(std::string_view key) {
        for (char c : key) {
            if (at_end() || text_[pos_] != c) return false;
            ++pos_;
        }
        return true;
    }
    // "%s": leading white space skipped, then everything up to white space.
    std::optional<std::string_view> word() {
        skip_space();
        size_t start = pos_;
        while (!at_end() && !std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        if (pos_ == start) return std::nullopt;
        return text_.substr(start, pos_ - start);
    }
    // "%x": leading white space, an optional sign, an optional 0x prefix,
    // hexadecimal digits, kept as a 16-bit word.
    std::optional<uint16_t> hex() {
        skip_space();
        bool negative = false;
        if (!at_end() && (text_[pos_] == '+' || text_[pos_] == '-')) {
            if (pos_ + 1 >= text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[pos_ + 1])))
                return std::nullopt;
            negative = text_[pos_++] == '-';
        }
        std::string_view rest = text_.substr(pos_);
        if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') &&
            std::isxdigit(static_cast<unsigned char>(rest[2])))
            pos_ += 2;
        uint16_t value = 0;
        size_t start = pos_;
        while (!at_end() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
            char c = char(std::tolower(static_cast<unsigned char>(text_[pos_++])));
            value = uint16_t(value * 16 + (c <= '9' ? c - '0' : c - 'a' + 10));
        }
        if (pos_ == start) return std::nullopt;
        return negative ? uint16_t(-value) : value;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

ConfigResult read_config(std::string_view text, const Settings& previous) {
    ConfigResult result{previous, std::nullopt};
    Settings& s = result.settings;
    Scanner in(text);

    struct Entry {
        const char* key;
        std::string* value;
    };
    const Entry names[] = {{"INDEXFILE=", &s.index_file},   {"HEAPFILE=", &s.heap_file},
                           {"PIDLAMFILE=", &s.pidlam_file}, {"NEWINDEX=", &s.new_index},
                           {"OLDINDEX=", &s.old_index}};
    for (const Entry& e : names) {
        if (!in.literal(e.key)) continue;
        std::optional<std::string_view> value = in.word();
        if (!value) continue;
        if (value->size() > kMaxSettingLength) {
            if (!result.too_long) result.too_long = e.key;
        } else {
            *e.value = std::string(*value);
        }
        in.skip_space();
    }
    if (in.literal("MACHINEID=")) {
        for (int i = 0; i < 3; ++i) {
            std::optional<uint16_t> word = in.hex();
            if (!word) break;
            s.machine_id[i] = *word;
            if (i < 2) in.skip_space();
        }
    }
    return result;
}

std::string text_mode(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\x1A') break;
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        text += c;
    }
    return text;
}

}  // namespace store
