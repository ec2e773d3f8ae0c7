// The parameter block of a standard procedure: the bytes the caller pushed,
// counted from the first byte above the far return address (SS:SP+4 when
// the procedure's routine starts). Offsets are those of each procedure's
// table; the accessor reads and writes emulated memory directly, so it stays
// valid across anything that moves objects.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/machine.h"

namespace linker {

class ParamBlock {
public:
    // The block of the procedure whose routine is running now.
    explicit ParamBlock(platform::Machine& machine)
        : memory_(machine.memory()),
          seg_(machine.cpu().ss()),
          base_(uint16_t(machine.cpu().sp() + 4)) {}

    uint16_t segment() const { return seg_; }
    // Address of the byte at `at` (for the error context and for results).
    platform::FarPtr address(uint16_t at) const { return {off(at), seg_}; }

    uint8_t byte(uint16_t at) const { return memory_.read8(seg_, off(at)); }
    uint16_t word(uint16_t at) const { return memory_.read16(seg_, off(at)); }
    int16_t integer(uint16_t at) const { return int16_t(word(at)); }
    platform::FarPtr far(uint16_t at) const { return memory_.read_far(seg_, off(at)); }

    void set_byte(uint16_t at, uint8_t v) { memory_.write8(seg_, off(at), v); }
    void set_word(uint16_t at, uint16_t v) { memory_.write16(seg_, off(at), v); }
    void set_far(uint16_t at, platform::FarPtr p) { memory_.write_far(seg_, off(at), p); }

    // Byte ranges (a PID, a real), wrapping inside the stack segment.
    void read(uint16_t at, void* out, size_t n) const {
        auto* p = static_cast<uint8_t*>(out);
        for (size_t i = 0; i < n; ++i) p[i] = byte(uint16_t(at + i));
    }
    void write(uint16_t at, const void* in, size_t n) {
        auto* p = static_cast<const uint8_t*>(in);
        for (size_t i = 0; i < n; ++i) set_byte(uint16_t(at + i), p[i]);
    }

private:
    uint16_t off(uint16_t at) const { return uint16_t(base_ + at); }

    platform::Memory& memory_;
    uint16_t seg_;
    uint16_t base_;
};

}  // namespace linker
