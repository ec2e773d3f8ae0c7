// Character input from standard input and from files, and the readers
// built on it.
#include "io/input.h"

#include "io/number_reading.h"

namespace io {

namespace {
constexpr int16_t kCtrlZ = 0x1A;
constexpr uint8_t kQuote = 0x22;
constexpr uint8_t kLineFeed = 0x0A;
constexpr int16_t kSevenBits = 0x7F;

bool in_set(std::string_view set, uint8_t c) { return set.find(char(c)) != std::string_view::npos; }
}  // namespace

// Cuts the text as a C string would end, at its first NUL; text without one is returned whole.
std::string up_to_nul(std::string text) {
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

int16_t Input::readchar(int16_t handle) {
    if (handle == kStandardInput) {
        const int byte = standard_input_.get_byte();
        // Bytes are sign-extended, so E9h becomes -23. Callers that test for negative values
        // therefore stop on bytes from 80h up as well as at the end.
        const int16_t c = byte < 0 ? kEndOfInput : int16_t(int8_t(uint8_t(byte)));
        // Ctrl-Z raises the flag that eoi() reports but is still returned as a character. This
        // applies to standard input alone; in a file it is ordinary data.
        if (c == kEndOfInput || c == kCtrlZ) end_of_input_ = true;
        return c;
    }
    uint8_t byte = 0;
    // A failed read and the end of the file give the same result.
    if (files_.dosread(handle, &byte, 1) != 1) return kEndOfInput;
    return int16_t(int8_t(byte));
}

void Input::unreadchar(int16_t handle) {
    // Standard input has no way back: a character read from it stays consumed.
    if (handle == kStandardInput) return;
    (void)files_.dosseek(handle, -1, store::SeekFrom::Current);
}

// Skips to the first character in the set, then collects up to and including the first one outside
// it. With a set of digits, "x12 " gives "12 ", and in a file the space is left to be read again.
std::string Input::readtoken(int16_t handle, std::string_view set) {
    bool ended = false;
    auto next = [&] {
        const int16_t c = readchar(handle);
        if (c == kEndOfInput) ended = true;
        return c;
    };
    int16_t c = next();
    while (c >= 0 && !in_set(set, uint8_t(c))) c = next();
    std::string token(1, char(uint8_t(c)));
    while (token.size() < kTokenLimit && in_set(set, uint8_t(token.back()))) {
        c = next();
        // A negative character ends the token without joining it.
        if (c < 0) break;
        token.push_back(char(uint8_t(c)));
    }
    // At the end of input the last read consumed nothing, so stepping back would deliver an
    // earlier character twice.
    if (!ended) unreadchar(handle);
    return token;
}

int16_t Input::read_integer(int16_t handle) {
    // Text that does not convert yields 0, the same as a real zero.
    return convert_integer(up_to_nul(readtoken(handle, kIntegerCharacters))).value_or(0);
}

double Input::read_real(int16_t handle) {
    return convert_real(up_to_nul(readtoken(handle, kRealCharacters))).value_or(0.0);
}

// The mask maps every result into 0 to 127, E9h to 69h, and disguises the end of input as well;
// eoi() tells them apart.
int16_t Input::read_byte(int16_t handle) { return int16_t(readchar(handle) & kSevenBits); }

int16_t Input::peek_byte(int16_t handle) {
    const int16_t c = readchar(handle);
    if (c != kEndOfInput) unreadchar(handle);
    return int16_t(c & kSevenBits);
}

// For standard input this reports only what readchar has already met. A file is probed by reading
// one character and stepping back.
bool Input::eoi(int16_t handle) {
    if (handle == kStandardInput) return end_of_input_;
    if (readchar(handle) == kEndOfInput) return true;
    unreadchar(handle);
    return false;
}

std::string Input::read_quoted(int16_t handle) {
    int16_t c;
    do {
        c = readchar(handle);
    } while (c != kEndOfInput && c != kQuote);
    // No opening quote before the end gives an empty text.
    if (c == kEndOfInput) return {};
    std::string text;
    bool ended = false;
    for (;;) {
        if (text.size() == kQuotedLimit) break;
        // The quote is tested one turn after it was stored, so it is still the last character when
        // the loop ends.
        if (!text.empty() && uint8_t(text.back()) == kQuote) break;
        c = readchar(handle);
        if (c == kEndOfInput) {
            ended = true;
            break;
        }
        text.push_back(char(uint8_t(c)));
    }
    // The closing quote, or at the limit the 999th character, is dropped.
    if (!ended) text.pop_back();
    return up_to_nul(std::move(text));
}

std::string Input::read_line(int16_t handle) {
    std::string line;
    bool at_end = false;
    for (;;) {
        if (line.size() == kLineLimit) break;
        if (!line.empty() && uint8_t(line.back()) == kLineFeed) break;
        // On standard input this turns true only after the ending character was read and stored,
        // which is why that character is dropped below.
        if (eoi(handle)) {
            at_end = true;
            break;
        }
        line.push_back(char(uint8_t(readchar(handle))));
    }
    // A file's end keeps every character; standard input drops the one that
    // set the end-of-input flag.
    const bool keep_all = at_end && handle != kStandardInput;
    // Removes the line feed: "ab" and a line feed give "ab". A carriage return before it is kept.
    if (!line.empty() && !keep_all) line.pop_back();
    return up_to_nul(std::move(line));
}

}  // namespace io
