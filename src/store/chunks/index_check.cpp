// The header's checks at open.
#include "store/chunks/index_check.h"

#include <cstdio>

#include "store/chunks/index_cache.h"
#include "store/pids/pid_entry.h"

namespace store {

namespace {

// Builds one fault line; a text longer than 159 characters is cut there.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char line[160];
    std::snprintf(line, sizeof line, pattern, args...);
    return line;
}

// The flags start out as dead, so a slot past the end of the image, where read() copies nothing,
// counts as free.
bool in_use(const IndexCache& index, uint32_t slot) {
    uint8_t flags = kFlagDead;
    index.read(slot * kEntrySize + kEntryFlags, &flags, 1);
    return !(flags & kFlagDead);
}

}  // namespace

// The checks build on each other: signs and geometry first, then the file's length, then the
// overflow slots. A failed stage returns what it has found, because the next one would compute
// with values already known to be wrong.
std::vector<std::string> header_faults(const IndexHeader& h, uint32_t pidlam_length, const IndexCache& index) {
    std::vector<std::string> faults;
    if (pidlam_length != 0 && pidlam_length < kHeaderSize)
        faults.push_back(format("the PIDLAM file holds %u bytes, not %u", unsigned(pidlam_length), unsigned(kHeaderSize)));
    // Widened to 64 bits so the sums below cannot overflow: 2000000000 buckets would call for a
    // capacity of 3000000000.
    const int64_t buckets = h.bucketcount(), capacity = h.capacity(), spare = h.spare(), nextfree = h.nextfree();
    // Whole records only; a partial one at the end of the file is not counted.
    const uint32_t records = index.length() / kEntrySize;
    // A store with no buckets has had no expansion yet, so the other three fields must be 0 and no
    // record may be in use.
    if (buckets == 0) {
        if (capacity != 0 || spare != 0 || nextfree != 0)
            faults.push_back(format("no buckets, yet capacity %lld, spare %lld, nextfree %lld", (long long)capacity,
                                    (long long)spare, (long long)nextfree));
        for (uint32_t slot = 0; slot < records; ++slot) {
            if (in_use(index, slot)) {
                faults.push_back(format("the header has no buckets, yet index record %u is in use", unsigned(slot)));
                // One used record proves the disagreement, so the rest are not listed.
                break;
            }
        }
        return faults;
    }
    if (buckets < 0) {
        faults.push_back(format("bucketcount %lld is negative", (long long)buckets));
        return faults;
    }
    bool geometry = true;
    // The half is rounded down, as in grow(): 100 buckets give a capacity of 150, and 101 give
    // 151.
    if (capacity != buckets + buckets / 2) {
        faults.push_back(format("capacity %lld is not bucketcount %lld and half of it", (long long)capacity,
                                (long long)buckets));
        geometry = false;
    }
    if (spare < 0 || spare > buckets / 2) {
        faults.push_back(format("spare %lld lies outside 0 to %lld", (long long)spare, (long long)(buckets / 2)));
        geometry = false;
    }
    // Checked only when capacity and spare are plausible, since the expected position derives from
    // them. With 100 buckets, capacity 150 and spare 48, two overflow slots are taken and nextfree
    // must be 35 * 102 = 3570.
    if (geometry && nextfree != int64_t(kEntrySize) * (capacity - spare)) {
        faults.push_back(format("nextfree %lld is not the position %lld after the %lld overflow slots taken",
                                (long long)nextfree, (long long)(int64_t(kEntrySize) * (capacity - spare)),
                                (long long)(buckets / 2 - spare)));
        geometry = false;
    }
    if (!geometry) return faults;
    // Each slot the header counts must be present in the file; a longer file is accepted.
    if (uint64_t(capacity) * kEntrySize > index.length()) {
        faults.push_back(format("the index file holds %u records, the header %lld", unsigned(records),
                                (long long)capacity));
        return faults;
    }
    // Overflow slots are taken in order and never given back.
    const uint32_t taken_end = uint32_t(capacity - spare);
    // Primary slots may be used or free, so only the overflow area is scanned. With 100 buckets,
    // capacity 150 and spare 48, slots 100 and 101 must be in use and 102 to 149 free.
    uint32_t free_below = 0, used_above = 0, first_free = 0, first_used = 0;
    for (uint32_t slot = uint32_t(buckets); slot < uint32_t(capacity); ++slot) {
        const bool used = in_use(index, slot);
        // The count is raised only when the slot is at fault, and its old value 0 marks the first
        // such slot.
        if (slot < taken_end && !used && free_below++ == 0) first_free = slot;
        if (slot >= taken_end && used && used_above++ == 0) first_used = slot;
    }
    if (free_below)
        faults.push_back(format("%u overflow slots below nextfree %lld are free, the first at %u", unsigned(free_below),
                                (long long)nextfree, unsigned(first_free * kEntrySize)));
    if (used_above)
        faults.push_back(format("%u overflow slots from nextfree %lld on are in use, the first at %u",
                                unsigned(used_above), (long long)nextfree, unsigned(first_used * kEntrySize)));
    return faults;
}

}  // namespace store
