// The output procedures' work on C++ values: `writechars`, `writespaces`
// and the text of each kind of item.
//
// Standard output (handle 1) goes character by character to the screen
// sink. Every other handle gets one raw write per text, without newline
// translation, and the write's result is not examined: a failed write loses
// its bytes. A PID is written raw to every handle, standard output included.
#pragma once

#include <cstdint>
#include <span>

#include "base/streams.h"
#include "io/character_sink.h"
#include "store/config/dos_files.h"
#include "store/pids/pid.h"

namespace io {

constexpr int16_t kStandardOutput = 1;
using store::kPidSize;

// Raw writes to DOS handles. Before a raw write to handle 1 the standard
// output stream delivers what it holds, so the bytes keep their order, and
// the write is binary: no line end of it is changed.
class RawWriter {
public:
    RawWriter(store::DosFiles& dos, base::OutputStream& standard_output)
        : dos_(dos), standard_output_(standard_output) {}
    void write(int16_t handle, const uint8_t* bytes, uint16_t n);

private:
    store::DosFiles& dos_;
    base::OutputStream& standard_output_;
};

class Output {
public:
    Output(CharacterSink& sink, RawWriter& raw) : sink_(sink), raw_(raw) {}

    // Nothing is written for n <= 0 on any handle: DOS takes a write of no
    // bytes as "truncate the file here".
    void writechars(int16_t handle, const uint8_t* bytes, int n);
    void writechars(int16_t handle, std::string_view text) {
        writechars(handle, reinterpret_cast<const uint8_t*>(text.data()), int(text.size()));
    }
    // At most the literal's 37 spaces; none for a negative count.
    void writespaces(int16_t handle, int16_t n);

    void write_integer(int16_t handle, int16_t value, int16_t width, int16_t spaces);
    void write_real(int16_t handle, double value, int16_t width, int16_t spaces);
    // 0 is false, any other value true; always five characters.
    void write_boolean(int16_t handle, uint16_t value, int16_t spaces);
    // A line feed goes out as carriage return and line feed.
    void write_string(int16_t handle, std::span<const uint8_t> characters);
    // The 16 raw bytes of a PID, bypassing the screen sink.
    void write_pid(int16_t handle, const uint8_t* pid);

private:
    CharacterSink& sink_;
    RawWriter& raw_;
};

}  // namespace io
