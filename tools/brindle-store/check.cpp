// The store's check.
#include "brindle-store/check.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>

namespace brindle_store {

namespace {

using store::kEntrySize;

std::string at(int32_t position) { return "index position " + std::to_string(position); }
std::string who(const store::Record& r) { return store::pidtext(r.pid()); }

using MachineIds = std::set<std::array<uint8_t, 6>>;

// Copies out the six machine bytes as a std::array, which compares by value and so can be a key in
// MachineIds.
std::array<uint8_t, 6> machine_of(const store::Pid& p) {
    std::array<uint8_t, 6> m{};
    std::copy_n(p.bytes.begin() + store::kPidMachine, 6, m.begin());
    return m;
}

// One Chains serves the walks of all buckets. They share on_chain, so a slot reached from two
// buckets shows up, and check() may look for unreached records only after the last walk.
struct Chains {
    std::vector<std::string>& faults;
    Session& session;
    int32_t buckets, capacity;
    std::map<int32_t, int32_t> on_chain;  // slot position -> its bucket

    // Positions are multiples of kEntrySize, and the first `buckets` slots are primary. With 4
    // buckets and capacity 10, only slots 4 to 9 pass; a negative link fails the second test.
    bool overflow_position(int32_t p) const {
        return p % int32_t(kEntrySize) == 0 && p >= buckets * int32_t(kEntrySize) &&
               int64_t(p) < int64_t(capacity) * kEntrySize;
    }

    // Follows one chain from its primary slot, adding to faults. A record in the wrong bucket is
    // reported and the walk goes on, but a bad link, a loop, a shared slot or a free slot ends it,
    // since what follows could not be trusted to belong to this chain.
    void walk(int32_t bucket) {
        int32_t p = bucket * int32_t(kEntrySize);
        store::Record r;
        session.store().readentry(p, r);
        // A free primary slot stands for an empty bucket, so it must link nowhere and is not
        // entered in on_chain.
        if (r.dead()) {
            if (r.nextpos() != 0)
                faults.push_back("the free primary slot of bucket " + std::to_string(bucket) + " links to " +
                                 at(r.nextpos()));
            return;
        }
        std::set<int32_t> seen;
        for (;;) {
            seen.insert(p);
            // emplace leaves an existing entry alone, so it->second is still the bucket that
            // reached the slot first.
            auto [it, fresh] = on_chain.emplace(p, bucket);
            if (!fresh) {
                faults.push_back(at(p) + " lies on the chains of buckets " + std::to_string(it->second) + " and " +
                                 std::to_string(bucket));
                return;
            }
            const int32_t own = int32_t(store::hash_key(r.pid()) % buckets);
            if (own != bucket)
                faults.push_back(who(r) + " at " + at(p) + " lies on the chain of bucket " + std::to_string(bucket) +
                                 ", not of its own bucket " + std::to_string(own) + ": it cannot be found");
            // Zero can mark the end because position 0 is the primary slot of bucket 0, which no
            // link may lead to.
            const int32_t next = r.nextpos();
            if (next == 0) return;
            if (!overflow_position(next)) {
                faults.push_back(at(p) + " links to " + std::to_string(next) + ", which is no overflow slot");
                return;
            }
            // `seen` already holds p, so a slot linking to itself counts as a loop. Without this
            // test on_chain would stop the walk too, but would name the same bucket twice.
            if (seen.count(next)) {
                faults.push_back("the chain of bucket " + std::to_string(bucket) + " loops from " + at(p) +
                                 " back to " + std::to_string(next));
                return;
            }
            p = next;
            session.store().readentry(p, r);
            if (r.dead()) {
                faults.push_back("the chain of bucket " + std::to_string(bucket) + " leads to the free slot at " + at(p));
                return;
            }
        }
    }
};

}  // namespace

// Gathers faults in passes that build on each other: the chains, then each record alone, then
// overlaps and references, which need the spans, PIDs, machine ids and creation times collected
// before them. An empty result means no fault was found.
std::vector<std::string> check(Session& session) {
    std::vector<std::string> faults = session.store().header_faults();
    const store::IndexHeader& h = session.store().header();
    const std::vector<Located> records = session.records();
    const int32_t buckets = h.bucketcount(), capacity = h.capacity();
    // The walks divide by the bucket count and take their bounds from the header, so any header
    // fault skips them. The later passes run regardless.
    const bool geometry = faults.empty() && buckets > 0;

    // Chains, and the records they do not reach.
    if (geometry) {
        Chains chains{faults, session, buckets, capacity, {}};
        for (int32_t b = 0; b < buckets; ++b) chains.walk(b);
        for (const Located& l : records) {
            if (int64_t(l.position) >= int64_t(capacity) * kEntrySize)
                faults.push_back(who(l.record) + " at " + at(l.position) + " lies beyond the index's " +
                                 std::to_string(capacity) + " slots");
            else if (!chains.on_chain.count(l.position))
                faults.push_back(who(l.record) + " at " + at(l.position) + " lies on no chain: it cannot be found");
        }
    }

    // PIDs, and the heap bytes of each record.
    std::unordered_map<store::Pid, int32_t, store::PidHash> first_at;
    // The pointers lead into `records`, which is const and outlives this vector, so sorting the
    // spans cannot upset them.
    std::vector<std::pair<int64_t, const Located*>> spans;
    const int64_t heap = session.store().heap_length();
    MachineIds machines;
    int32_t earliest = INT32_MAX, latest = INT32_MIN;
    for (const Located& l : records) {
        const store::Record& r = l.record;
        auto [it, fresh] = first_at.emplace(r.pid(), l.position);
        if (!fresh)
            faults.push_back(who(r) + " stands twice in the index, at " + at(it->second) + " and " +
                             std::to_string(l.position));
        machines.insert(machine_of(r.pid()));
        earliest = std::min(earliest, r.pid().creation_time());
        latest = std::max(latest, r.pid().creation_time());
        // Only a record that passes both tests enters spans. The end is summed in 64 bits so it
        // cannot overflow: in a heap of 100 bytes, 10 bytes at 90 fit and 11 do not.
        if (r.size() == 0) {
            faults.push_back(who(r) + " at " + at(l.position) + " has size 0: its write was cut short");
        } else if (r.where() < 0 || int64_t(r.where()) + r.size() > heap) {
            faults.push_back(who(r) + " at " + at(l.position) + ": its " + std::to_string(r.size()) +
                             " bytes at heap position " + std::to_string(r.where()) +
                             " lie beyond the heap file's " + std::to_string(heap) + " bytes");
        } else {
            spans.push_back({r.where(), &l});
        }
    }
    std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // After the sort, an object overlaps its predecessor when that one ends past its start: 100
    // bytes at 0 clash with a start at 60, but not with one at 100.
    for (size_t i = 1; i < spans.size(); ++i) {
        const store::Record& before = spans[i - 1].second->record;
        if (spans[i - 1].first + before.size() > spans[i].first)
            faults.push_back(who(before) + " and " + who(spans[i].second->record) + " share heap bytes at " +
                             std::to_string(spans[i].first));
    }

    // References to objects the store lacks.
    constexpr int32_t kDay = 86400;
    // Going through spans rather than records means bytes are read only for objects known to lie
    // inside the heap file.
    for (const auto& [where, l] : spans) {
        const store::Record& r = l->record;
        if (!(r.flags() & store::kFlagHaspids)) continue;
        const auto bytes = session.bytes(r);
        if (!bytes) continue;
        // A remainder shorter than a PID is left out: 40 bytes give cells at 0 and 16, and the
        // last 8 are not read.
        for (size_t cell = 0; cell + store::kPidSize <= bytes->size(); cell += store::kPidSize) {
            const store::Pid p = store::Pid::from(bytes->data() + cell);
            if (p.nil() || first_at.count(p) || !machines.count(machine_of(p))) continue;
            // The window runs from a day before the earliest creation time to 365 days after the
            // latest. It is worked out in 64 bits, since a time near the int32_t limits would
            // overflow.
            const int64_t t = p.creation_time();
            if (t < int64_t(earliest) - kDay || t > int64_t(latest) + 365 * int64_t(kDay)) continue;
            faults.push_back(who(r) + " names " + store::pidtext(p) + " at byte " + std::to_string(cell) +
                             ", which the store lacks");
        }
    }
    return faults;
}

}  // namespace brindle_store
