// The PC's 1 MiB of memory, with 20-bit address wrap and device windows.
//
// Plain RAM is a flat array. Addresses at or above the lowest mapped device
// window go through a slow path that asks the device (the EGA/VGA planes
// behind A000, for instance); everything else is a single array access, which
// keeps the CPU's memory path to one comparison.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

constexpr uint32_t kMemorySize = 0x100000;
constexpr uint32_t kAddressMask = 0xFFFFF;

// Linear address of seg:off, wrapped at 1 MiB as on an 8086.
constexpr uint32_t linear(uint16_t seg, uint16_t off) {
    return ((uint32_t(seg) << 4) + off) & kAddressMask;
}

// A far pointer as 8086 code stores it: offset word, then segment word.
struct FarPtr {
    uint16_t off = 0;
    uint16_t seg = 0;
    uint32_t address() const { return linear(seg, off); }
    bool operator==(const FarPtr&) const = default;
};

// A memory-mapped device window (display planes and the like).
class MemoryDevice {
public:
    virtual ~MemoryDevice() = default;
    virtual uint8_t read(uint32_t address) = 0;
    virtual void write(uint32_t address, uint8_t value) = 0;
};

class Memory {
public:
    Memory() { ram_.fill(0); }

    uint8_t read8(uint32_t a) const {
        if (a >= device_floor_) [[unlikely]]
            return read_slow(a);
        return ram_[a];
    }
    void write8(uint32_t a, uint8_t v) {
        if (a >= device_floor_) [[unlikely]] {
            write_slow(a, v);
            return;
        }
        ram_[a] = v;
    }

    // Segmented accesses: a word at offset FFFFh takes its high byte from
    // offset 0000h of the same segment.
    uint8_t read8(uint16_t seg, uint16_t off) const { return read8(linear(seg, off)); }
    void write8(uint16_t seg, uint16_t off, uint8_t v) { write8(linear(seg, off), v); }
    uint16_t read16(uint16_t seg, uint16_t off) const {
        return uint16_t(read8(linear(seg, off)) | (read8(linear(seg, uint16_t(off + 1))) << 8));
    }
    void write16(uint16_t seg, uint16_t off, uint16_t v) {
        write8(linear(seg, off), uint8_t(v));
        write8(linear(seg, uint16_t(off + 1)), uint8_t(v >> 8));
    }
    uint32_t read32(uint16_t seg, uint16_t off) const {
        return read16(seg, off) | (uint32_t(read16(seg, uint16_t(off + 2))) << 16);
    }
    void write32(uint16_t seg, uint16_t off, uint32_t v) {
        write16(seg, off, uint16_t(v));
        write16(seg, uint16_t(off + 2), uint16_t(v >> 16));
    }
    FarPtr read_far(uint16_t seg, uint16_t off) const {
        return {read16(seg, off), read16(seg, uint16_t(off + 2))};
    }
    void write_far(uint16_t seg, uint16_t off, FarPtr p) {
        write16(seg, off, p.off);
        write16(seg, uint16_t(off + 2), p.seg);
    }

    // Linear-address word access (wraps at 1 MiB).
    uint16_t read16(uint32_t a) const {
        return uint16_t(read8(a & kAddressMask) | (read8((a + 1) & kAddressMask) << 8));
    }
    void write16(uint32_t a, uint16_t v) {
        write8(a & kAddressMask, uint8_t(v));
        write8((a + 1) & kAddressMask, uint8_t(v >> 8));
    }

    // The lowest linear address that belongs to a device window; everything
    // below it is plain RAM that ram() may read directly (the CPU's fetch).
    uint32_t device_floor() const { return device_floor_; }

    // Block copies through the device-aware path, linear addresses wrapping.
    void read_block(uint32_t a, void* out, size_t n) const;
    void write_block(uint32_t a, const void* in, size_t n);

    // The RAM behind every window, for host code that owns a region
    // (display adapters keep text memory here; loaders fill programs).
    uint8_t* ram() { return ram_.data(); }
    const uint8_t* ram() const { return ram_.data(); }

    // Maps [begin, end) to a device. Windows may not overlap.
    void map_device(uint32_t begin, uint32_t end, MemoryDevice* device);
    void unmap_devices();

private:
    struct Window {
        uint32_t begin;
        uint32_t end;
        MemoryDevice* device;
    };
    uint8_t read_slow(uint32_t a) const;
    void write_slow(uint32_t a, uint8_t v);

    std::array<uint8_t, kMemorySize> ram_;
    uint32_t device_floor_ = kMemorySize;
    std::vector<Window> windows_;
};

}  // namespace platform
