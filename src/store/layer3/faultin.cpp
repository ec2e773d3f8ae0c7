// faultin: a stored object comes back into memory under its own PID, with
// the attribute bytes and flags of its index record and `stored` added.
#include "store/layer3/object_store.h"

namespace store {

platform::FarPtr ObjectStore::faultin(const Pid& pid) {
    ++counters_.faultins;
    Record record;
    store_.diskentry(pid, record);  // a PID the index lacks ends the program there
    if (!maker_) storeerror(" obj alloc failed ");
    // The entry is made with the record's bytes at once: nothing between its
    // insertion and these bytes can look at them.
    const platform::FarPtr at =
        maker_->makeobject(pid, record.size(), record.attr(), record.attrmask(),
                           uint8_t(record.flags() | kFlagStored));
    store_.getchunk(pid, EntryRef(m_, at).where().address(), record.size());
    return at;
}

}  // namespace store
