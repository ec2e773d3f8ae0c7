// stabilise: every live object goes to the store (whether or not it changed)
// and loses its memory; afterwards the PID table is empty and the next
// access to any object faults it in again.
//
// The writing is one transaction of the store: every object is written
// first, then the store commits, and only then is any memory released. So
// the store holds, after any end of the run, either this stabilise's
// objects or none of them (never an object that names another one not
// written yet), and a stabilise cut short by an error leaves every object
// in memory for the termination to write again.
#include "store/layer3/object_store.h"

namespace store {

void ObjectStore::stabilise() {
    if (busy_) recover_interrupted();
    busy_ = true;
    released_.clear();
    ++counters_.stabilisations;

    store_.begin_transaction();
    platform::FarPtr p;
    for (bool more = table_.pidfirst(p); more; more = table_.pidnext(p)) {
        EntryRef e(m_, p);
        if (!(e.flags() & kFlagDead)) store_.putchunk(e.linear(), e.where().address(), e.size());
    }
    store_.commit();
    for (bool more = table_.pidfirst(p); more; more = table_.pidnext(p)) {
        EntryRef e(m_, p);
        const uint8_t flags = e.flags();
        if (!(flags & kFlagDead)) release_object(p, uint8_t(flags | kFlagDead));
    }
    table_.pidpurge();
    table_.pidclear();
    released_.clear();
    busy_ = false;
}

}  // namespace store
