// The PID table's hash index: from a PID to the entry a chain walk finds
// first and the number of entries holding that PID. Open addressing with
// linear probing over one flat array, the 16-byte keys held inline, so a
// lookup costs one hash and usually one cache line, and nothing is
// allocated per entry. Deletion shifts the following slots back, so no
// tombstones build up over millions of inserts and removals.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/memory.h"
#include "store/pids/pid.h"

namespace store {

class PidIndex {
public:
    struct Known {
        platform::FarPtr first;  // the entry a chain walk finds first
        uint32_t count = 0;      // entries holding this PID; 0 marks a free slot
    };

    PidIndex() { slots_.resize(kInitialSlots); }

    // The PID's record, or null. Valid until the next insert or erase.
    Known* find(const Pid& pid) {
        for (size_t i = home(pid);; i = (i + 1) & mask()) {
            Slot& s = slots_[i];
            if (s.known.count == 0) return nullptr;
            if (same(s.pid, pid)) return &s.known;
        }
    }
    const Known* find(const Pid& pid) const { return const_cast<PidIndex*>(this)->find(pid); }

    // The PID's record, made with count 0 when it is new (the caller counts
    // the entry in). Valid until the next insert or erase.
    Known& insert(const Pid& pid) {
        if ((used_ + 1) * 4 > slots_.size() * 3) grow();
        size_t i = home(pid);
        for (;; i = (i + 1) & mask()) {
            Slot& s = slots_[i];
            if (s.known.count == 0) break;
            if (same(s.pid, pid)) return s.known;
        }
        ++used_;
        slots_[i].pid = pid;
        slots_[i].known = Known{};
        return slots_[i].known;
    }

    // Removes the record `known` (one that find or insert returned).
    void erase(Known* known) {
        size_t hole = size_t(reinterpret_cast<const char*>(known) -
                             reinterpret_cast<const char*>(slots_.data())) /
                      sizeof(Slot);
        // Every later slot of the run whose home lies at or before the hole
        // (cyclically) moves into it, so probes never stop short.
        for (size_t j = (hole + 1) & mask(); slots_[j].known.count != 0; j = (j + 1) & mask()) {
            const size_t h = home(slots_[j].pid);
            if (((j - h) & mask()) >= ((j - hole) & mask())) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        }
        slots_[hole].known.count = 0;
        --used_;
    }

    void clear() {
        for (Slot& s : slots_) s.known.count = 0;
        used_ = 0;
    }
    size_t size() const { return used_; }

private:
    struct Slot {
        Pid pid;
        Known known;
    };
    static constexpr size_t kInitialSlots = 1024;  // a power of two

    size_t mask() const { return slots_.size() - 1; }
    size_t home(const Pid& pid) const { return PidHash{}(pid) & mask(); }
    static bool same(const Pid& a, const Pid& b) {
        uint64_t a0, a1, b0, b1;
        std::memcpy(&a0, a.bytes.data(), 8);
        std::memcpy(&a1, a.bytes.data() + 8, 8);
        std::memcpy(&b0, b.bytes.data(), 8);
        std::memcpy(&b1, b.bytes.data() + 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& s : old) {
            if (s.known.count == 0) continue;
            size_t i = home(s.pid);
            while (slots_[i].known.count != 0) i = (i + 1) & mask();
            slots_[i] = s;
        }
    }

    std::vector<Slot> slots_;
    size_t used_ = 0;
};

}  // namespace store
