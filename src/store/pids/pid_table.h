// The PID table: the in-memory map from a PID to its object's 35-byte entry.
// 400 buckets (hash key modulo 400), each a chain through the entries'
// `chain` field, newest first. Every entry is a claimblock(35) block in
// emulated memory; the bucket heads and the iteration cursor are C++ state
// that nothing outside this class reads.
//
// Beside the chains, a C++ hash index answers "is this 16-byte value a PID
// of the table?" in constant time for the collector's scan. It is updated by
// every operation that links or unlinks an entry, so it always agrees with
// the chains, given that an entry's PID is never changed after pidinsert.
//
// A collection walks the table twice with marking between, which changes
// no link: `list` records the walk once, and `purge_listed` unlinks and
// releases the dead entries of that record exactly as pidpurge would,
// without walking the live ones again.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "memory/blocks.h"
#include "memory/dos_memory.h"
#include "platform/memory.h"
#include "store/pids/pid.h"
#include "store/pids/pid_entry.h"
#include "store/pids/pid_index.h"

namespace store {

constexpr int kPidBuckets = 400;

class PidTable {
public:
    PidTable(platform::Memory& m, memory::Blocks& blocks, base::OutputStream& out)
        : m_(m), blocks_(blocks), out_(out) {
        pidtableinit();
    }

    // Empties every bucket without releasing anything.
    void pidtableinit();
    // The entry of the PID, or null (0000:0000).
    platform::FarPtr pidlookup(const Pid& pid) const;
    // A new entry at the head of the PID's bucket: all bytes zero but the
    // PID. The PID must not be in the table. May run a collection.
    platform::FarPtr pidinsert(const Pid& pid);
    // Iteration over all entries, bucket 0 to 399, each chain from its head.
    bool pidfirst(platform::FarPtr& entry);
    bool pidnext(platform::FarPtr& entry);
    // Unlinks and releases every entry that has `dead`.
    void pidpurge();

    // One entry of a recorded walk: the entry and its bucket.
    struct Listed {
        platform::FarPtr entry;
        uint16_t bucket;
    };
    // Every entry in the order of pidfirst/pidnext (replacing `out`).
    void list(std::vector<Listed>& out) const;
    // pidpurge for a table whose links have not changed since `list` filled
    // `listed`: `dead_at` holds, in increasing order, the positions in
    // `listed` of exactly the entries that have `dead`. They are unlinked and
    // released in pidpurge's order; the live entries are not read.
    void purge_listed(const std::vector<Listed>& listed, const std::vector<uint32_t>& dead_at);
    // Releases every entry and empties all buckets.
    void pidclear();
    // Diagnostic dump on standard output.
    void printpids();

    // Constant-time membership test of 16 bytes of memory.
    bool contains(const Pid& pid) const { return index_.find(pid) != nullptr; }
    size_t size() const { return entries_; }
    // True when the hash index agrees with a walk of every chain.
    bool index_agrees() const;

    static int bucket_of(const Pid& pid) { return hash_key(pid) % kPidBuckets; }

private:
    EntryRef entry(platform::FarPtr p) const { return EntryRef(m_, p); }
    platform::FarPtr walk(int bucket, const Pid& pid) const;
    void forget(const Pid& pid, platform::FarPtr unlinked, int bucket);
    // Unlinks the dead entry p of `bucket` (after `previous`, or the head
    // when that is null), forgets it and releases its block.
    void unlink_dead(int bucket, platform::FarPtr previous, platform::FarPtr p);

    platform::Memory& m_;
    memory::Blocks& blocks_;
    base::OutputStream& out_;
    std::array<platform::FarPtr, kPidBuckets> heads_{};
    int cursor_bucket_ = 0;
    platform::FarPtr cursor_{};
    PidIndex index_;
    size_t entries_ = 0;
};

}  // namespace store
