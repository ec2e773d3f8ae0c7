// The output procedures' texts and where they go.
#include "io/output.h"

#include "io/number_text.h"

namespace io {

void RawWriter::write(int16_t handle, const uint8_t* bytes, uint16_t n) {
    if (handle != kStandardOutput) {
        (void)dos_.write(uint16_t(handle), bytes, n);  // the result is not examined
        return;
    }
    // Standard output: after what the text stream holds, and as binary
    // output, so the bytes reach the host exactly as they are (a PID's 16
    // bytes may hold CR and LF, which text to a file or pipe would change).
    standard_output_.flush();
    (void)dos_.set_binary(uint16_t(handle), true);
    (void)dos_.write(uint16_t(handle), bytes, n);
    (void)dos_.set_binary(uint16_t(handle), false);
}

void Output::writechars(int16_t handle, const uint8_t* bytes, int n) {
    if (n <= 0) return;
    if (handle == kStandardOutput) {
        for (int i = 0; i < n; ++i) sink_.screenputchar(int8_t(bytes[i]));
        return;
    }
    raw_.write(handle, bytes, uint16_t(n));
}

void Output::writespaces(int16_t handle, int16_t n) {
    writechars(handle, kSpaceLiteral.substr(0, size_t(trailing_spaces(n))));
}

void Output::write_integer(int16_t handle, int16_t value, int16_t width, int16_t spaces) {
    writechars(handle, rightjustify(integer_text(value), width));
    writespaces(handle, spaces);
}

void Output::write_real(int16_t handle, double value, int16_t width, int16_t spaces) {
    writechars(handle, rightjustify(real_text(value), width));
    writespaces(handle, spaces);
}

void Output::write_boolean(int16_t handle, uint16_t value, int16_t spaces) {
    writechars(handle, value ? kTrueText : kFalseText);
    writespaces(handle, spaces);
}

void Output::write_string(int16_t handle, std::span<const uint8_t> characters) {
    static constexpr uint8_t kLineEnd[2] = {0x0D, 0x0A};
    for (const uint8_t& c : characters) {
        if (c == 0x0A)
            writechars(handle, kLineEnd, 2);
        else
            writechars(handle, &c, 1);
    }
}

void Output::write_pid(int16_t handle, const uint8_t* pid) { raw_.write(handle, pid, kPidSize); }

}  // namespace io
