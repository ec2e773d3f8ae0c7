// String construction: mkstring, charstring and the cache in the save area.
#include "objects/string_maker.h"

#include <algorithm>

namespace objects {

void StringMaker::mkstring(const void* source, uint32_t out, uint32_t count) {
    // Sizes beyond 16 bits are passed on as the largest 16-bit size, so
    // that they fail the heap's size check instead of wrapping.
    const uint32_t size = std::min<uint32_t>(count + string_format::kFirstCharacter, 0xFFFF);
    heap_.newobject(uint16_t(size), false, out);
    const store::Pid pid = store::Pid::read(m_, out);
    heap_.setattr(pid, string_format::kAttribute);
    const uint8_t lower[4] = {uint8_t(string_format::kLowerBoundValue), 0, 0, 0};
    heap_.write_host(pid, string_format::kLowerBound, lower, sizeof lower);
    heap_.write_host(pid, string_format::kFirstCharacter, source, uint16_t(count));
}

void StringMaker::charstring(uint8_t code, uint32_t out) {
    code &= 0x7F;
    const uint32_t slot = area_.cache_string(code);
    if (filled(code)) {
        store::Pid::read(m_, slot).write(m_, out);
        return;
    }
    mkstring(&code, out, 1);
    store::Pid::read(m_, out).write(m_, slot);
    m_.write8(area_.cache_flag(code), 1);
}

}  // namespace objects
