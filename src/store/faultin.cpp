// faultin: a stored object comes back into memory under its own PID, with
// the attribute bytes and flags of its index record and `stored` added.
#include "store/layer3.h"

namespace store {

void Layer3::faultin(const Pid& pid) {
    ++counters_.faultins;
    Record record;
    store_.diskentry(pid, record);  // a PID the index lacks ends the program there
    if (!maker_ || !maker_->makeobject(pid, record.size(), 0, 0, 0))
        storeerror(" obj alloc failed ");
    const platform::FarPtr at = table_.pidlookup(pid);
    if (at == platform::FarPtr{}) storeerror(" obj alloc failed ");
    EntryRef e(m_, at);
    e.set_flags(uint8_t(record.flags() | kFlagStored));
    m_.write8(e.linear() + kEntryAttrmask, record.attrmask());
    m_.write8(e.linear() + kEntryAttr, record.attr());
    store_.getchunk(pid, e.where().address(), record.size());
}

}  // namespace store
