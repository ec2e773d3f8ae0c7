// The output procedures over their parameter blocks (offsets from the first
// byte above the return address; +0 is the leading word, never read):
//
//   _writei  +2 spaces, +4 width, +6 integer,        +8 handle
//   _writer  +2 spaces, +4 width, +6..+13 real,      +14 handle
//   _writeb  +2 spaces, +4 width (unused), +6 boolean, +8 handle
//   _writes  +2, +4 unused, +6..+21 string PID,      +22 handle
//   _writep  +2, +4 unused, +6..+21 PID,             +22 handle
#include <algorithm>
#include <cstring>
#include <vector>

#include "io/procedures.h"
#include "linker/param_block.h"
#include "values/vector_layout.h"

namespace io {

namespace {
constexpr uint16_t kSpaces = 2;
constexpr uint16_t kWidth = 4;
constexpr uint16_t kItem = 6;
constexpr uint16_t kWordItemHandle = 8;
constexpr uint16_t kRealHandle = 14;
constexpr uint16_t kPidHandle = 22;
}  // namespace

void Procedures::writei() {
    const linker::ParamBlock b(s_.machine);
    output_.write_integer(b.integer(kWordItemHandle), b.integer(kItem), b.integer(kWidth),
                          b.integer(kSpaces));
}

void Procedures::writer() {
    const linker::ParamBlock b(s_.machine);
    double value;
    b.read(kItem, &value, sizeof value);
    output_.write_real(b.integer(kRealHandle), value, b.integer(kWidth), b.integer(kSpaces));
}

void Procedures::writeb() {
    const linker::ParamBlock b(s_.machine);
    output_.write_boolean(b.integer(kWordItemHandle), b.word(kItem), b.integer(kSpaces));
}

void Procedures::writes() {
    const linker::ParamBlock b(s_.machine);
    const uint32_t string = b.address(kItem).address();
    // As many characters as the upper bound says, but never more than the
    // object holds behind its lower-bound field.
    const int32_t upper = int16_t(s_.values.vectors.upper_bound(string));
    const int32_t held = int32_t(s_.heap.objsize(string)) - values::string_layout::kFirstCharacter;
    const int32_t n = std::clamp<int32_t>(std::min(upper, held), 0, values::string_layout::kMaxLength);
    std::vector<uint8_t> characters(static_cast<size_t>(n));
    if (n) {
        s_.heap.read_host(store::Pid::read(s_.machine.memory(), string),
                          values::string_layout::kFirstCharacter, characters.data(), uint16_t(n));
    }
    output_.write_string(b.integer(kPidHandle), characters);
}

void Procedures::writep() {
    const linker::ParamBlock b(s_.machine);
    const uint32_t at = b.address(kItem).address();
    const store::Pid pid = store::Pid::read(s_.machine.memory(), at);
    // The nil PID names no object: it is written, and nothing is made a root.
    if (!pid.nil()) s_.heap.makeroot(at);
    uint8_t bytes[kPidSize];
    b.read(kItem, bytes, kPidSize);
    output_.write_pid(b.integer(kPidHandle), bytes);
}

}  // namespace io
