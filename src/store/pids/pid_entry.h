// The 35-byte PID entry. The same layout is the on-disk index record, and a
// new index record is made from an in-memory entry byte for byte:
//
//   0-15  pid        16-17 reserved   18-19 size      20-23 where
//   24-27 chain (memory) / not significant (disk)     28-31 nextpos (disk)
//   32    attr       33    attrmask   34    flags
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "base/little_endian.h"
#include "platform/memory.h"
#include "store/pids/pid.h"

namespace store {

constexpr uint32_t kEntrySize = 35;
constexpr uint32_t kEntryPid = 0;
constexpr uint32_t kEntrySizeField = 18;
constexpr uint32_t kEntryWhere = 20;
constexpr uint32_t kEntryChain = 24;
constexpr uint32_t kEntryNextpos = 28;
constexpr uint32_t kEntryAttr = 32;
constexpr uint32_t kEntryAttrmask = 33;
constexpr uint32_t kEntryFlags = 34;

constexpr uint8_t kFlagRoot = 0x01;
constexpr uint8_t kFlagDead = 0x04;
constexpr uint8_t kFlagStored = 0x08;
constexpr uint8_t kFlagHaspids = 0x20;

// A record as C++ holds it: an index record read from or written to disk.
struct Record {
    std::array<uint8_t, kEntrySize> bytes{};

    Pid pid() const { return Pid::from(bytes.data()); }
    void set_pid(const Pid& p) { std::memcpy(bytes.data(), p.bytes.data(), kPidSize); }
    uint16_t size() const { return uint16_t(get(kEntrySizeField, 2)); }
    void set_size(uint16_t v) { put(kEntrySizeField, v, 2); }
    int32_t where() const { return int32_t(get(kEntryWhere, 4)); }
    void set_where(int32_t v) { put(kEntryWhere, uint32_t(v), 4); }
    int32_t nextpos() const { return int32_t(get(kEntryNextpos, 4)); }
    void set_nextpos(int32_t v) { put(kEntryNextpos, uint32_t(v), 4); }
    uint8_t attr() const { return bytes[kEntryAttr]; }
    uint8_t attrmask() const { return bytes[kEntryAttrmask]; }
    uint8_t flags() const { return bytes[kEntryFlags]; }
    void set_flags(uint8_t v) { bytes[kEntryFlags] = v; }
    bool dead() const { return (flags() & kFlagDead) != 0; }
    bool holds(const Pid& p) const { return std::memcmp(bytes.data(), p.bytes.data(), kPidSize) == 0; }

    // A free index slot: nil PID, nextpos 0, flags exactly dead.
    static Record free_slot() {
        Record r;
        r.set_flags(kFlagDead);
        return r;
    }

private:
    uint32_t get(uint32_t at, int n) const { return base::get_le(bytes.data() + at, n); }
    void put(uint32_t at, uint32_t v, int n) { base::put_le(bytes.data() + at, v, n); }
};

// An entry of the PID table in emulated memory, at offset 0 of its block.
class EntryRef {
public:
    EntryRef(platform::Memory& m, platform::FarPtr at) : m_(m), seg_(at.seg), off_(at.off) {}

    platform::FarPtr address() const { return {off_, seg_}; }
    uint32_t linear() const { return platform::linear(seg_, off_); }
    Pid pid() const { return Pid::read(m_, linear()); }
    bool holds(const Pid& p) const {
        for (uint32_t i = 0; i < kPidSize; ++i)
            if (m_.read8(seg_, uint16_t(off_ + i)) != p.bytes[i]) return false;
        return true;
    }
    uint16_t size() const { return m_.read16(seg_, uint16_t(off_ + kEntrySizeField)); }
    void set_size(uint16_t v) { m_.write16(seg_, uint16_t(off_ + kEntrySizeField), v); }
    platform::FarPtr where() const { return m_.read_far(seg_, uint16_t(off_ + kEntryWhere)); }
    void set_where(platform::FarPtr p) { m_.write_far(seg_, uint16_t(off_ + kEntryWhere), p); }
    platform::FarPtr chain() const { return m_.read_far(seg_, uint16_t(off_ + kEntryChain)); }
    void set_chain(platform::FarPtr p) { m_.write_far(seg_, uint16_t(off_ + kEntryChain), p); }
    uint8_t attr() const { return m_.read8(seg_, uint16_t(off_ + kEntryAttr)); }
    void set_attr(uint8_t v) { m_.write8(seg_, uint16_t(off_ + kEntryAttr), v); }
    uint8_t attrmask() const { return m_.read8(seg_, uint16_t(off_ + kEntryAttrmask)); }
    void set_attrmask(uint8_t v) { m_.write8(seg_, uint16_t(off_ + kEntryAttrmask), v); }
    uint8_t flags() const { return m_.read8(seg_, uint16_t(off_ + kEntryFlags)); }
    void set_flags(uint8_t v) { m_.write8(seg_, uint16_t(off_ + kEntryFlags), v); }

    Record record() const {
        Record r;
        m_.read_block(linear(), r.bytes.data(), kEntrySize);
        return r;
    }

private:
    platform::Memory& m_;
    uint16_t seg_;
    uint16_t off_;
};

}  // namespace store
