// The object store, layer 3 of the persistent store: between the object heap, which works on
// objects in memory through the PID table, and layer 2, which keeps their
// bytes on disk.
//
//   faultin    brings a stored object into memory under its PID
//   collect    the collector of in-memory objects (mode 175: the final
//              collection, which scans neither the stack nor the save area)
//   stabilise  writes every live object to the store, frees all object
//              memory and empties the PID table
//
// Layer 3 is the memory block manager's Reclaimer: any claimblock may run a
// collection or a stabilisation. See docs/objects.md for the collector's
// invariants.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/fatal.h"
#include "memory/blocks.h"
#include "memory/reclaimer.h"
#include "platform/memory.h"
#include "store/chunks/chunk_store.h"
#include "store/layer3/pid_filter.h"
#include "store/layer3/stack_roots.h"
#include "store/pids/pid.h"
#include "store/pids/pid_table.h"

namespace store {

constexpr uint16_t kFinalCollection = 175;

// storeerror, the object store's fatal report: the message in the layer-3
// banner on standard error, then the run-time error "called from layer 3".
// The block manager and the object heap end the program through it too.
inline base::FatalReport storeerror_report(base::Fatal& fatal, base::OutputStream& err) {
    return base::FatalReport(fatal, err, "\nPersistent store layer3 error\n\t ", " \n",
                             "called from layer 3");
}

// The object heap's `makeobject`, which faultin uses to make the object
// under its PID before reading its bytes in. It returns the new entry, or
// ends the program itself on a bad size or when no memory is left.
class ObjectMaker {
public:
    virtual ~ObjectMaker() = default;
    virtual platform::FarPtr makeobject(const Pid& pid, uint16_t size, uint8_t attr, uint8_t mask,
                                        uint8_t flags) = 0;
};

class ObjectStore : public memory::Reclaimer {
public:
    // Sets itself as the reclaimer of `blocks` for its lifetime.
    ObjectStore(platform::Memory& m, memory::Blocks& blocks, PidTable& table, ChunkStore& store,
                const base::FatalReport& storeerror, const StackRoots& stack);
    ~ObjectStore() override;
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    void set_object_maker(ObjectMaker& maker) { maker_ = &maker; }
    // The save area's extent: the lowest and the highest candidate position
    // (the 16 bytes at `high` belong to the range). Recorded by heapinit.
    void set_save_area(uint32_t low, uint32_t high) {
        save_low_ = low;
        save_high_ = high;
        save_known_ = true;
    }

    // Brings the stored object of `pid` into memory and returns its entry.
    platform::FarPtr faultin(const Pid& pid);
    void collect(uint16_t mode) override;
    void stabilise() override;

    // The marking steps of a collection (they rely on the marks and the
    // PID filter that collect sets up first):
    // marks every object whose PID occurs in a root range; every position
    // from low up to and including high is a candidate;
    void keepblock(uint32_t low, uint32_t high);
    // marks one entry as reached; its object is scanned if it has haspids.
    void keepentry(platform::FarPtr entry);

    [[noreturn]] void storeerror(std::string_view message) const { storeerror_(message); }

    // Counters for benchmarks and tests.
    struct Counters {
        uint64_t collections = 0;
        uint64_t stabilisations = 0;
        uint64_t faultins = 0;
        uint64_t bytes_scanned = 0;
    };
    const Counters& counters() const { return counters_; }

private:
    void mark(platform::FarPtr entry);
    void drain();
    void scan(const uint8_t* bytes, uint32_t length, uint32_t last_candidate);
    void scan_range(uint32_t low, uint32_t last_candidate);
    void release_object(platform::FarPtr entry, uint8_t flags);
    void recover_interrupted();

    platform::Memory& m_;
    memory::Blocks& blocks_;
    PidTable& table_;
    ChunkStore& store_;
    const base::FatalReport& storeerror_;
    const StackRoots& stack_;
    ObjectMaker* maker_ = nullptr;

    uint32_t save_low_ = 0;
    uint32_t save_high_ = 0;
    bool save_known_ = false;

    PidFilter filter_;
    std::vector<platform::FarPtr> work_;   // reached objects still to scan
    std::vector<platform::FarPtr> roots_;  // stored and root entries of this collection
    std::vector<PidTable::Listed> listed_;  // the table's entries as this collection found them
    std::vector<uint32_t> dead_at_;         // positions in listed_ of the unreached
    std::vector<uint8_t> copy_;            // a range outside plain RAM, copied out
    // While a collection or a stabilisation runs: the entries whose memory
    // it has released but that are still in the table. A run-time error
    // inside it runs the termination, which re-enters here and must neither
    // scan nor write those again.
    bool busy_ = false;
    std::vector<platform::FarPtr> released_;
    Counters counters_;
};

}  // namespace store
