// faultin: a stored object comes back into memory under its own PID, with
// the attribute bytes and flags of its index record and `stored` added.
//
// When its bytes cannot be read (a record that names bytes beyond the heap
// file, a failing disk), the object made for them leaves memory again
// before the error is raised: the termination that the error runs writes
// every object in memory back, and would write this one's empty bytes over
// the stored object.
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
    EntryRef e(m_, at);
    if (const std::optional<std::string> failure = store_.try_getchunk(pid, e.where().address(), record.size())) {
        e.set_flags(kFlagDead);
        blocks_.dosfreeseg(e.where());
        table_.pidpurge();
        store_.files().chunkerror(*failure);
    }
    return at;
}

}  // namespace store
