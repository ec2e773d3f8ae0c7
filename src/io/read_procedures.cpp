// The read procedures and `_eoi` over their parameter blocks (+0 is the
// leading word; the handle is the one operand and the result is written
// from +2 upwards, over it):
//
//   _read_byte, _readi, _eoi                    +2 handle; 16-bit result at +2
//   _readr                                      +8 handle; real at +2..+9
//   _read, _peek, _reads, _read_a_line, _readp  +16 handle; PID at +2..+17
//
// `_eoi` also returns its boolean in AX.
#include <cstring>

#include "io/procedures.h"
#include "linker/param_block.h"

namespace io {

namespace {
constexpr uint16_t kResult = 2;
constexpr uint16_t kWordHandle = 2;
constexpr uint16_t kRealHandle = 8;
constexpr uint16_t kPidHandle = 16;
}  // namespace

void Procedures::read_byte() {
    linker::ParamBlock b(s_.machine);
    b.set_word(kResult, uint16_t(input_.read_byte(b.integer(kWordHandle))));
}

void Procedures::readi() {
    linker::ParamBlock b(s_.machine);
    b.set_word(kResult, uint16_t(input_.read_integer(b.integer(kWordHandle))));
}

void Procedures::eoi() {
    linker::ParamBlock b(s_.machine);
    const uint16_t result = input_.eoi(b.integer(kWordHandle)) ? 1 : 0;
    b.set_word(kResult, result);
    s_.machine.cpu().set(platform::cpu::AX, result);
}

void Procedures::readr() {
    linker::ParamBlock b(s_.machine);
    const double value = input_.read_real(b.integer(kRealHandle));
    b.write(kResult, &value, sizeof value);
}

void Procedures::read() {
    const linker::ParamBlock b(s_.machine);
    const int16_t code = input_.read_byte(b.integer(kPidHandle));
    s_.strings.charstring(uint8_t(code), b.address(kResult).address());
}

void Procedures::peek() {
    const linker::ParamBlock b(s_.machine);
    const int16_t code = input_.peek_byte(b.integer(kPidHandle));
    s_.strings.charstring(uint8_t(code), b.address(kResult).address());
}

void Procedures::reads() {
    const linker::ParamBlock b(s_.machine);
    string_result(kResult, input_.read_quoted(b.integer(kPidHandle)));
}

void Procedures::read_a_line() {
    const linker::ParamBlock b(s_.machine);
    string_result(kResult, input_.read_line(b.integer(kPidHandle)));
}

void Procedures::readp() {
    linker::ParamBlock b(s_.machine);
    uint8_t pid[kPidSize] = {};
    // A record shorter than a PID names nothing: the result is the nil PID.
    if (s_.files.dosread(b.integer(kPidHandle), pid, kPidSize) != kPidSize) std::memset(pid, 0, kPidSize);
    b.write(kResult, pid, kPidSize);
}

}  // namespace io
