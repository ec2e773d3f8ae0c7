// The collector of in-memory objects.
//
// Reachable: every object flagged `root` or `stored`, every object whose
// PID occurs as 16 bytes at any position of a root range (the machine stack
// from SS:SP up to and including the PID register, and the save area; mode
// 175 leaves both out), and every object whose PID occurs inside a reached
// object that has `haspids`. Everything else loses its memory block and its
// entry. Marking keeps a work list of reached objects still to scan instead
// of recursing, so a chain of any length costs no host stack; the set it
// marks is the one the depth-first walk marks.
#include <cstring>

#include "store/layer3/object_store.h"

namespace store {

void ObjectStore::collect(uint16_t mode) {
    if (busy_) recover_interrupted();
    busy_ = true;
    released_.clear();
    work_.clear();
    ++counters_.collections;

    // 1. Every entry is unreached until found; the filter learns the PIDs.
    // The stored and root entries are noted on the way for step 3 (the
    // order in which entries are reached does not change what is reached).
    // Marking changes no link, so the walk recorded here serves step 4 too.
    filter_.clear();
    roots_.clear();
    table_.list(listed_);
    for (const PidTable::Listed& l : listed_) {
        EntryRef e(m_, l.entry);
        const uint8_t flags = e.flags();
        e.set_flags(uint8_t(flags | kFlagDead));
        // PID entries are claimblock blocks of conventional memory, below
        // the device floor: plain RAM, read in place.
        filter_.add(m_.ram() + e.linear());
        if (flags & (kFlagStored | kFlagRoot)) roots_.push_back(l.entry);
    }

    // 2. The root ranges.
    if (mode != kFinalCollection) {
        keepblock(stack_.stack_top(), stack_.pid_register());
        if (save_known_) keepblock(save_low_, save_high_);
    }

    // 3. Objects that came from the store or were made roots, and all they reach.
    for (platform::FarPtr r : roots_) mark(r);
    drain();

    // 4. Discard the unreached, in table order; 5. unlink their entries.
    dead_at_.clear();
    for (uint32_t k = 0; k < listed_.size(); ++k) {
        if (EntryRef(m_, listed_[k].entry).flags() & kFlagDead) {
            release_object(listed_[k].entry, kFlagDead);
            dead_at_.push_back(k);
        }
    }
    table_.purge_listed(listed_, dead_at_);
    released_.clear();
    busy_ = false;
}

void ObjectStore::keepentry(platform::FarPtr entry) {
    mark(entry);
    drain();
}

void ObjectStore::keepblock(uint32_t low, uint32_t high) {
    if (low > high) storeerror("keepblock error");
    scan_range(low, high);
    drain();
}

void ObjectStore::mark(platform::FarPtr entry) {
    if (entry == platform::FarPtr{}) return;
    EntryRef e(m_, entry);
    const uint8_t flags = e.flags();
    if (!(flags & kFlagDead)) return;  // reached already
    e.set_flags(uint8_t(flags & ~kFlagDead));
    if (flags & kFlagHaspids) work_.push_back(entry);
}

void ObjectStore::drain() {
    while (!work_.empty()) {
        EntryRef e(m_, work_.back());
        work_.pop_back();
        // Inside an object a candidate's 16 bytes must lie in the object: a
        // block shorter than 16 bytes holds none.
        const uint16_t size = e.size();
        if (size < kPidSize) continue;
        const uint32_t where = e.where().address();
        scan_range(where, where + size - kPidSize);
    }
}

// Every position from low to last is a candidate; a hit skips the 16 bytes
// of the PID it found.
void ObjectStore::scan_range(uint32_t low, uint32_t last) {
    const uint32_t length = last - low + kPidSize;
    const uint8_t* bytes;
    // A range below the device floor (the stack, the save area, objects)
    // is scanned in place; one that reaches a device window is copied out
    // through the device-aware path first.
    if (low + length <= m_.device_floor()) {
        bytes = m_.ram() + low;
    } else {
        copy_.resize(length);
        m_.read_block(low, copy_.data(), length);
        bytes = copy_.data();
    }
    counters_.bytes_scanned += length;
    const uint32_t positions = last - low + 1;
    for (uint32_t i = 0; i < positions;) {
        if (filter_.maybe(bytes + i)) {
            const platform::FarPtr e = table_.pidlookup(Pid::from(bytes + i));
            if (e != platform::FarPtr{}) {
                mark(e);
                i += kPidSize;
                continue;
            }
        }
        ++i;
    }
}

}  // namespace store
