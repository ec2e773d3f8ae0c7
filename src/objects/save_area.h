// The save area: a fixed range of the run-time system's own cells in
// emulated memory that the collector scans as a root range. It is one DOS
// block, obtained at start-up for the host's process, laid out as
//
//   0000h  128 bytes   character cache flags, one per code 0-127
//                      (nonzero: the slot holds a string)
//   0080h  128 PIDs    the one-character strings, one per code
//   0880h   32 PIDs    scratch slots: C++ routines keep PIDs here across
//                      block requests (ScratchPids)
//   0A80h              end
//
// Every byte position from the start up to the end minus 16 is a candidate
// PID position for the scan.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "platform/memory.h"
#include "store/pids/pid.h"

namespace objects {

namespace save_area_layout {
constexpr uint16_t kCacheCodes = 128;
constexpr uint16_t kCacheFlags = 0x0000;
constexpr uint16_t kCacheStrings = kCacheFlags + kCacheCodes;  // 0080h
constexpr uint16_t kScratchSlots = 32;
constexpr uint16_t kScratch = kCacheStrings + kCacheCodes * store::kPidSize;  // 0880h
constexpr uint16_t kBytes = kScratch + kScratchSlots * store::kPidSize;       // 0A80h
}  // namespace save_area_layout

class SaveArea {
public:
    // The area at segment:0000; its bytes are set to zero.
    SaveArea(platform::Memory& m, uint16_t segment) : m_(m), segment_(segment) {
        for (uint16_t i = 0; i < save_area_layout::kBytes; ++i) m_.write8(segment_, i, 0);
    }
    SaveArea(const SaveArea&) = delete;
    SaveArea& operator=(const SaveArea&) = delete;

    uint16_t segment() const { return segment_; }
    uint32_t base() const { return platform::linear(segment_, 0); }
    // The extent the collector scans: lowest and highest candidate position.
    uint32_t low() const { return base(); }
    uint32_t high() const { return base() + save_area_layout::kBytes - store::kPidSize; }

    // Linear addresses of the cache cells for a character code 0-127.
    uint32_t cache_flag(uint8_t code) const {
        return base() + save_area_layout::kCacheFlags + (code & 0x7F);
    }
    uint32_t cache_string(uint8_t code) const {
        return base() + save_area_layout::kCacheStrings + (code & 0x7F) * store::kPidSize;
    }
    // Clears the 128 filled flags; the PIDs stay where they are.
    void clear_cache_flags() {
        for (uint16_t i = 0; i < save_area_layout::kCacheCodes; ++i)
            m_.write8(segment_, uint16_t(save_area_layout::kCacheFlags + i), 0);
    }

    // Scratch slots, taken and given back in stack order by ScratchPids.
    uint32_t scratch(uint16_t slot) const {
        return base() + save_area_layout::kScratch + slot * store::kPidSize;
    }
    uint16_t scratch_in_use() const { return scratch_used_; }

private:
    friend class ScratchPids;
    platform::Memory& m_;
    uint16_t segment_;
    uint16_t scratch_used_ = 0;
};

// Reserves `count` scratch PID slots of the save area for the life of this
// object; they read as nil PIDs at first and are cleared again when given
// back, so a stale PID keeps nothing alive.
class ScratchPids {
public:
    ScratchPids(SaveArea& area, uint16_t count)
        : area_(area), first_(area.scratch_used_), count_(count) {
        if (first_ + count > save_area_layout::kScratchSlots)
            throw std::length_error("save area scratch slots exhausted");
        area_.scratch_used_ = uint16_t(first_ + count);
        clear();
    }
    ~ScratchPids() {
        clear();
        area_.scratch_used_ = first_;
    }
    ScratchPids(const ScratchPids&) = delete;
    ScratchPids& operator=(const ScratchPids&) = delete;

    uint32_t operator[](uint16_t i) const { return area_.scratch(uint16_t(first_ + i)); }
    uint16_t size() const { return count_; }

private:
    void clear() {
        for (uint32_t i = 0; i < uint32_t(count_) * store::kPidSize; ++i)
            area_.m_.write8(area_.scratch(first_) + i, 0);
    }
    SaveArea& area_;
    uint16_t first_;
    uint16_t count_;
};

}  // namespace objects
