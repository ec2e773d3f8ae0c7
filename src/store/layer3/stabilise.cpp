// stabilise: every live object goes to the store (whether or not it changed)
// and loses its memory; afterwards the PID table is empty and the next
// access to any object faults it in again.
#include "store/layer3/object_store.h"

namespace store {

void ObjectStore::stabilise() {
    if (busy_) recover_interrupted();
    busy_ = true;
    released_.clear();
    ++counters_.stabilisations;

    platform::FarPtr p;
    for (bool more = table_.pidfirst(p); more; more = table_.pidnext(p)) {
        EntryRef e(m_, p);
        const uint8_t flags = e.flags();
        if (flags & kFlagDead) continue;
        store_.putchunk(e.linear(), e.where().address(), e.size());
        release_object(p, uint8_t(flags | kFlagDead));
    }
    table_.pidpurge();
    table_.pidclear();
    released_.clear();
    busy_ = false;
}

}  // namespace store
