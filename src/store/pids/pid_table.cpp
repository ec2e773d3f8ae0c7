// The PID table over entries in emulated memory.
#include "store/pids/pid_table.h"

#include <cstdio>
#include <unordered_map>
#include <vector>

namespace store {

namespace {
// Keeps chained buckets of entries in emulated memory in step with a C++ hash index and an entry
// count. Insertion links a new entry at its bucket's head and records it in the index; purging
// relinks the chain, corrects the index and then releases the block. Lookups ask the index alone,
// so a change to a chain that skips the index would make them wrong. Iteration runs on one cursor
// held in the table, so two walks cannot be interleaved.
constexpr platform::FarPtr kNull{};
}

void PidTable::pidtableinit() {
    heads_.fill(kNull);
    cursor_bucket_ = 0;
    cursor_ = kNull;
    index_.clear();
    entries_ = 0;
}

platform::FarPtr PidTable::walk(int bucket, const Pid& pid) const {
    for (platform::FarPtr p = heads_[bucket]; p != kNull; p = entry(p).chain())
        if (entry(p).holds(pid)) return p;
    return kNull;
}

platform::FarPtr PidTable::pidlookup(const Pid& pid) const {
    const PidIndex::Known* k = index_.find(pid);
    return k ? k->first : kNull;
}

platform::FarPtr PidTable::pidinsert(const Pid& pid) {
    int bucket = bucket_of(pid);
    // The block request may collect or write everything out; the bucket's
    // head is read only afterwards.
    platform::FarPtr block = blocks_.claimblock(kEntrySize);
    for (uint32_t i = 0; i < kEntrySize; ++i) m_.write8(block.seg, uint16_t(block.off + i), 0);
    pid.write(m_, block.address());
    EntryRef e = entry(block);
    e.set_chain(heads_[bucket]);
    heads_[bucket] = block;
    e.set_flags(0);
    // A new PID comes back with count 0. The block is now the bucket's head, so a walk meets it
    // before any older entry with the same PID: a second insert of one PID gives count 2 and the
    // newer block as first.
    PidIndex::Known& k = index_.insert(pid);
    k.first = block;
    ++k.count;
    ++entries_;
    return block;
}

bool PidTable::pidfirst(platform::FarPtr& out) {
    cursor_bucket_ = 0;
    cursor_ = heads_[0];
    while (cursor_ == kNull && cursor_bucket_ < kPidBuckets - 1) cursor_ = heads_[++cursor_bucket_];
    out = cursor_;
    return cursor_ != kNull;
}

// Reads the chain field of the entry returned last, so that entry must not have been released in
// between. Once the last bucket is exhausted the cursor stays null and further calls keep
// returning false.
bool PidTable::pidnext(platform::FarPtr& out) {
    if (cursor_ != kNull) cursor_ = entry(cursor_).chain();
    while (cursor_ == kNull && cursor_bucket_ < kPidBuckets - 1) cursor_ = heads_[++cursor_bucket_];
    out = cursor_;
    return cursor_ != kNull;
}

void PidTable::forget(const Pid& pid, platform::FarPtr unlinked, int bucket) {
    PidIndex::Known* k = index_.find(pid);
    if (!k) return;
    if (--k->count == 0) {
        index_.erase(k);
    } else if (k->first == unlinked) {
        // Another entry still holds the PID. The chain must already bypass the unlinked one, or
        // this walk would find it again.
        k->first = walk(bucket, pid);
    }
    --entries_;
}

void PidTable::unlink_dead(int bucket, platform::FarPtr previous, platform::FarPtr p) {
    EntryRef e = entry(p);
    if (previous == kNull)
        heads_[bucket] = e.chain();
    else
        entry(previous).set_chain(e.chain());
    // Comes after the relinking, which the walk in forget relies on, and before the release,
    // because the PID is read from the block.
    forget(e.pid(), p, bucket);
    blocks_.dosfreeseg(p);
}

void PidTable::pidpurge() {
    for (int b = 0; b < kPidBuckets; ++b) {
        platform::FarPtr previous = kNull;  // null: the link is the bucket head
        platform::FarPtr p = heads_[b];
        while (p != kNull) {
            EntryRef e = entry(p);
            // Saved first, since unlink_dead releases the block that holds this link.
            platform::FarPtr next = e.chain();
            if (e.flags() & kFlagDead)
                unlink_dead(b, previous, p);
            else
                previous = p;
            p = next;
        }
    }
}

void PidTable::list(std::vector<Listed>& out) const {
    out.clear();
    for (int b = 0; b < kPidBuckets; ++b)
        for (platform::FarPtr p = heads_[b]; p != kNull; p = entry(p).chain())
            out.push_back({p, uint16_t(b)});
}

void PidTable::purge_listed(const std::vector<Listed>& listed,
                            const std::vector<uint32_t>& dead_at) {
    // The link to rewrite is that of the nearest live entry before the dead
    // one in its bucket: the one just before it, or, when that is dead too,
    // the one its own unlinking used.
    platform::FarPtr previous = kNull;
    for (size_t j = 0; j < dead_at.size(); ++j) {
        const uint32_t k = dead_at[j];
        const uint16_t b = listed[k].bucket;
        // With positions 0 to 4 in one bucket and 2 and 3 dead, position 2 takes entry 1 as
        // previous; position 3 follows a dead neighbour and keeps entry 1, whose link now leads to
        // 3.
        if (k == 0 || listed[k - 1].bucket != b)
            previous = kNull;
        else if (j == 0 || dead_at[j - 1] != k - 1)
            previous = listed[k - 1].entry;
        unlink_dead(b, previous, listed[k].entry);
    }
}

void PidTable::pidclear() {
    std::vector<platform::FarPtr> chain;
    for (int b = 0; b < kPidBuckets; ++b) {
        chain.clear();
        for (platform::FarPtr p = heads_[b]; p != kNull; p = entry(p).chain()) chain.push_back(p);
        // The links lie inside the blocks, so the whole chain is copied out before the first
        // release. Release runs from the tail to the head.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) blocks_.dosfreeseg(*it);
        heads_[b] = kNull;
    }
    index_.clear();
    entries_ = 0;
    cursor_ = kNull;
}

void PidTable::printpids() {
    out_.write("pids are:-\n");
    platform::FarPtr p;
    for (bool more = pidfirst(p); more; more = pidnext(p)) {
        EntryRef e = entry(p);
        platform::FarPtr where = e.where();
        printpid(out_, e.pid());
        out_.printf(" size %x @%x:%x %x\n", unsigned(e.size()), unsigned(where.seg),
                    unsigned(where.off), unsigned(e.flags()));
    }
}

bool PidTable::index_agrees() const {
    size_t walked = 0;
    struct Known {
        platform::FarPtr first;
        uint32_t count = 0;
    };
    std::unordered_map<Pid, Known, PidHash> seen;
    for (int b = 0; b < kPidBuckets; ++b) {
        for (platform::FarPtr p = heads_[b]; p != kNull; p = entry(p).chain()) {
            Pid pid = entry(p).pid();
            if (bucket_of(pid) != b) return false;
            Known& k = seen[pid];
            if (k.count++ == 0) k.first = p;
            ++walked;
        }
    }
    // Equal sizes, together with every walked PID being found below, rule out index records that
    // no chain holds.
    if (walked != entries_ || seen.size() != index_.size()) return false;
    for (const auto& [pid, k] : seen) {
        const PidIndex::Known* in = index_.find(pid);
        if (!in || in->count != k.count || in->first != k.first) return false;
    }
    return true;
}

}  // namespace store
