// The object store's place beside the memory block manager, and the recovery of a
// collection or stabilisation that a run-time error cut short.
#include "store/layer3/object_store.h"

#include <unordered_set>

namespace store {

ObjectStore::ObjectStore(platform::Memory& m, memory::Blocks& blocks, PidTable& table,
                         ChunkStore& store, const base::FatalReport& storeerror,
                         const StackRoots& stack)
    : m_(m), blocks_(blocks), table_(table), store_(store), storeerror_(storeerror), stack_(stack) {
    blocks_.set_reclaimer(this);
}

ObjectStore::~ObjectStore() { blocks_.set_reclaimer(nullptr); }

void ObjectStore::release_object(platform::FarPtr entry, uint8_t flags) {
    EntryRef e(m_, entry);
    e.set_flags(flags);
    blocks_.dosfreeseg(e.where());
    released_.push_back(entry);
}

// Entered again while busy_: the run-time error routine runs the program's
// termination from inside an interrupted collection or stabilisation. What
// an interrupted stabilise wrote before its commit is rolled back (its
// objects are all still in memory and are written again). The entries
// whose memory the interrupted run released are unlinked now, so they are
// neither scanned nor written again; every other entry is live as before
// the interrupted run (its dead mark, if any, was only that run's "not yet
// reached").
void ObjectStore::recover_interrupted() {
    store_.rollback();
    std::unordered_set<uint32_t> gone;
    for (platform::FarPtr p : released_) gone.insert(p.address());
    platform::FarPtr p;
    for (bool more = table_.pidfirst(p); more; more = table_.pidnext(p)) {
        EntryRef e(m_, p);
        if (gone.count(p.address()))
            e.set_flags(kFlagDead);
        else
            e.set_flags(uint8_t(e.flags() & ~kFlagDead));
    }
    table_.pidpurge();
    released_.clear();
    work_.clear();
    busy_ = false;
}

}  // namespace store
