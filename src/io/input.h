// The input procedures' work on C++ values: `readchar`, `unreadchar`,
// `readtoken`, `resetinput`, the end-of-input flag and what each read
// procedure makes of the characters.
//
// Standard input (handle 0) is read through the process's buffered input
// stream; a character once read from it stays consumed, and its end, Ctrl-Z
// or the byte FFh sets the end-of-input flag for the rest of the program.
// Every other handle is read one byte per DOS request, raw, and a give-back
// moves the file position back by one byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/streams.h"
#include "store/config/file_primitives.h"

namespace io {

constexpr int16_t kStandardInput = 0;
constexpr int16_t kEndOfInput = -1;

// Working buffers of the readers: a token keeps at most 999 characters, a
// quoted string and a line fill at most 999 and 1000 bytes of a 1000-byte
// buffer.
constexpr size_t kTokenLimit = 999;
constexpr size_t kQuotedLimit = 999;
constexpr size_t kLineLimit = 1000;

class Input {
public:
    Input(base::InputStream& standard_input, store::FilePrimitives& files)
        : standard_input_(standard_input), files_(files) {}

    // The next character as a signed 8-bit value, or -1 at the end (the
    // byte FFh reads as -1 too).
    int16_t readchar(int16_t handle);
    // Gives back the character just read; no effect on standard input.
    void unreadchar(int16_t handle);
    // One token of `set`: characters outside the set are skipped, then the
    // token is collected with its terminator as the last character, at most
    // 999 characters in all. The terminator (or at the limit the last
    // character) is given back unless the input ended.
    std::string readtoken(int16_t handle, std::string_view set);
    // Program initialisation clears the end-of-input flag.
    void resetinput() { end_of_input_ = false; }
    bool end_of_input() const { return end_of_input_; }

    // `_readi`: 0 when the token holds no number.
    int16_t read_integer(int16_t handle);
    // `_readr`: the nearest double; 0 when the token holds no number.
    double read_real(int16_t handle);
    // `_read_byte`, `_read` and `_peek` reduce the character to 7 bits, so
    // the end of input reads as 127.
    int16_t read_byte(int16_t handle);
    int16_t peek_byte(int16_t handle);
    // `_eoi`.
    bool eoi(int16_t handle);
    // `_reads`: the text between double quotes, at most 998 characters.
    std::string read_quoted(int16_t handle);
    // `_read_a_line`: at most 999 characters, without the line feed.
    std::string read_line(int16_t handle);

private:
    base::InputStream& standard_input_;
    store::FilePrimitives& files_;
    bool end_of_input_ = false;
};

// The characters of a read buffer up to its first NUL, as the string
// makers receive them.
std::string up_to_nul(std::string text);

}  // namespace io
