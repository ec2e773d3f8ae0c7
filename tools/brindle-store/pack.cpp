// Packing a store.
#include "brindle-store/pack.h"

#include <algorithm>

#include "brindle-store/check.h"
#include "brindle-store/reachable.h"

namespace brindle_store {

namespace {

// Where the entry and the bytes of each object lie in emulated memory for
// the new store's putchunk.
constexpr uint32_t kEntry = 0x20000;
// Lies 0x10000 bytes above the entry, so writing an entry cannot touch the data. Both places are
// used again for every object.
constexpr uint32_t kData = 0x30000;

// Copies the settings and changes four file names, the old index included, so that the new store
// does not write to the files the open one uses under those names.
store::Settings beside(const store::Settings& s) {
    store::Settings fresh = s;
    for (std::string* name : {&fresh.index_file, &fresh.heap_file, &fresh.pidlam_file, &fresh.old_index})
        *name = store::Journal::pack_name(*name);
    return fresh;
}

}  // namespace

Packed pack(Session& session, bool reachable_only, const std::vector<std::string>& pid_files) {
    // Comes before any file is made, so a refused store is left with nothing beside it.
    if (!check(session).empty())
        throw Refused("the store has faults (brindle-store check lists them): only a sound store is packed");
    std::vector<Located> records = session.records();
    Packed result;
    result.heap_before = session.store().heap_length();
    if (reachable_only) {
        const PidSet keep = reachable(session, roots(session, pid_files));
        const auto gone = std::remove_if(records.begin(), records.end(),
                                         [&](const Located& l) { return !keep.count(l.record.pid()); });
        // Counted before the erase, which makes `gone` invalid.
        result.dropped = size_t(records.end() - gone);
        records.erase(gone, records.end());
    }
    // Objects are put one after another in this order, so those at 500, 40 and 300 are written as
    // 40, 300, 500 and neighbours stay neighbours. Records with equal positions keep their index
    // order.
    std::stable_sort(records.begin(), records.end(),
                     [](const Located& a, const Located& b) { return a.record.where() < b.record.where(); });

    // A copy, as it is needed again after the session's store is closed.
    const store::Settings settings = session.store().settings();
    platform::Memory& m = session.memory();
    store::ChunkStore fresh(m, session.files());
    fresh.set_durability(store::Durability::Flushed);
    fresh.open_new(beside(settings));
    for (const Located& l : records) {
        // The record as it is, but for what the new store gives it.
        store::Record entry = l.record;
        entry.set_size(0);
        entry.set_where(0);
        entry.set_nextpos(0);
        m.write_block(kEntry, entry.bytes.data(), store::kEntrySize);
        // Must use l.record: the position and size in `entry` were just set to zero. putchunk is
        // likewise given the size from l.record.
        const auto bytes = session.bytes(l.record);
        // Leaves before the journal step, so the old files are still in place.
        if (!bytes) throw Refused("the bytes of " + store::pidtext(l.record.pid()) + " cannot be read");
        m.write_block(kData, bytes->data(), uint32_t(bytes->size()));
        fresh.putchunk(kEntry, kData, l.record.size());
    }
    result.heap_after = fresh.heap_length();
    result.kept = records.size();
    fresh.closedb();

    // Both stores are closed before their files change places. The session object lives on, so its
    // file primitives still serve the journal and its lock is still held.
    session.close();
    store::Journal::replace(session.files(), settings,
                            store::Journal::bit(store::StoreFile::Index) | store::Journal::bit(store::StoreFile::Pidlam) |
                                store::Journal::bit(store::StoreFile::Heap));
    return result;
}

}  // namespace brindle_store
