/*
 * Addresses at or above device_floor_ are looked up in the mapped windows, first match first, and
 * fall back to RAM where no window holds them. Block copies use memcpy only while they end at or
 * below that floor; otherwise each byte goes through read8 or write8. Mapping can only lower the
 * floor, and unmapping puts it back to the end of memory.
 */
#include "platform/memory.h"

#include <algorithm>
#include <cstring>

namespace platform {

uint8_t Memory::read_slow(uint32_t a) const {
    for (const Window& w : windows_)
        if (a >= w.begin && a < w.end) return w.device->read(a);
    return ram_[a];
}

void Memory::write_slow(uint32_t a, uint8_t v) {
    for (const Window& w : windows_)
        if (a >= w.begin && a < w.end) {
            w.device->write(a, v);
            return;
        }
    ram_[a] = v;
}

void Memory::read_block(uint32_t a, void* out, size_t n) const {
    auto* p = static_cast<uint8_t*>(out);
    if (n == 0) return;  // an empty copy may come with a null pointer
    if (a + n <= device_floor_) {  // plain RAM without a wrap: one copy
        std::memcpy(p, ram_.data() + a, n);
        return;
    }
    // Four bytes from FFFFEh with no device mapped end at 100002h, past the floor, so they come
    // from FFFFEh, FFFFFh, 0 and 1.
    for (size_t i = 0; i < n; ++i) p[i] = read8(uint32_t((a + i) & kAddressMask));
}

void Memory::write_block(uint32_t a, const void* in, size_t n) {
    auto* p = static_cast<const uint8_t*>(in);
    if (n == 0) return;
    if (a + n <= device_floor_) {
        std::memcpy(ram_.data() + a, p, n);
        return;
    }
    for (size_t i = 0; i < n; ++i) write8(uint32_t((a + i) & kAddressMask), p[i]);
}

void Memory::map_device(uint32_t begin, uint32_t end, MemoryDevice* device) {
    windows_.push_back({begin, end, device});
    device_floor_ = std::min(device_floor_, begin);
}

void Memory::unmap_devices() {
    windows_.clear();
    device_floor_ = kMemorySize;
}

}  // namespace platform
