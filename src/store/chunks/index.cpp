// The on-disk hash index: 35-byte records, one primary slot per bucket and
// an overflow area for chains, and its expansion through the old-index file.
#include <cstdio>
#include <cstring>

#include "store/chunks/chunk_store.h"

namespace store {

namespace {

// Whole records per DOS transfer to and from the old-index file.
constexpr uint32_t kRecordsPerTransfer = 1872;  // 65520 bytes

int32_t bucket_position(const Pid& pid, int32_t buckets) {
    return int32_t(uint32_t(hash_key(pid) % buckets) * kEntrySize);
}

}  // namespace

void ChunkStore::readentry(int32_t position, Record& record) {
    // A short read leaves the rest of the record as it was.
    index_.read(uint32_t(position), record.bytes.data(), kEntrySize);
}

void ChunkStore::writeentry(int32_t position, const Record& record) {
    if (!index_.write(uint32_t(position), record.bytes.data(), kEntrySize))
        chunkerror("index file too large");
}

bool ChunkStore::findentry(const Pid& pid, Record& record, int32_t& position) {
    int32_t buckets = header_.bucketcount();
    if (buckets == 0) return false;
    int32_t p = bucket_position(pid, buckets);
    // A slot beyond the end of a short file reads as free.
    record = Record::free_slot();
    readentry(p, record);
    // A chain of a sound index visits each record at most once; the limit
    // only ends the walk of a damaged one.
    uint32_t steps = chain_limit();
    while (!record.holds(pid)) {
        int32_t next = record.nextpos();
        if (next == 0 || record.dead() || next == p || --steps == 0) break;
        p = next;
        readentry(p, record);
    }
    if (record.dead() || !record.holds(pid)) return false;
    position = p;
    return true;
}

void ChunkStore::insertentry(const Record& templ, uint16_t size) {
    if (indexfull()) expand();
    insert_record(templ, size);
}

void ChunkStore::insert_record(const Record& templ, uint16_t size) {
    Record record = Record::free_slot();
    int32_t p = bucket_position(templ.pid(), header_.bucketcount());
    readentry(p, record);
    if (!record.dead()) {
        uint32_t steps = chain_limit();
        while (record.nextpos() != 0) {
            if (--steps == 0) chunkerror("index chain damaged");
            p = record.nextpos();
            readentry(p, record);
        }
        int32_t slot = header_.nextfree();
        header_.set_spare(header_.spare() - 1);
        header_.set_nextfree(int32_t(uint32_t(slot) + kEntrySize));
        record.set_nextpos(slot);
        writeentry(p, record);
        p = slot;
    }
    Record made = templ;
    made.set_size(size);
    made.set_nextpos(0);
    made.set_flags(uint8_t(made.flags() & ~kFlagDead));
    writeentry(p, made);
}

void ChunkStore::write_free_slots() {
    const Record free_slot = Record::free_slot();
    int32_t capacity = header_.capacity();
    if (capacity > 0 && !index_.write_repeated(0, free_slot.bytes.data(), kEntrySize, uint32_t(capacity)))
        chunkerror("index file too large");
}

void ChunkStore::expand() {
    // Step 1: the store is closed and opened again. Here the files change
    // only when a commit writes them, so what the close and the open leave
    // to see is the new, empty log of the open.
    if (logging_) log_.create(files_.dos(), kLogFile);

    // Step 2: the old-index file, emptied first, so that records a cut-short
    // expansion left there are not inserted again.
    const std::string& old_name = settings_.old_index;
    int16_t created = files_.doscreate(old_name);
    files_.dosclose(created);
    int16_t old = -1;
    openorcreate(old_name, kReadWrite, old);

    // Step 3: every record in use goes out, in file order.
    std::vector<uint8_t> batch;
    batch.reserve(kRecordsPerTransfer * kEntrySize);
    int32_t copied = 0;
    auto write_batch = [&] {
        if (!batch.empty()) files_.doswrite(old, batch.data(), uint16_t(batch.size()));
        batch.clear();
    };
    Record record;
    for (uint32_t pos = 0; index_.read(pos, record.bytes.data(), kEntrySize) == kEntrySize;
         pos += kEntrySize) {
        if (record.dead()) continue;
        batch.insert(batch.end(), record.bytes.begin(), record.bytes.end());
        ++copied;
        if (batch.size() == kRecordsPerTransfer * kEntrySize) write_batch();
    }
    write_batch();

    // Step 4.
    files_.dosseek(index_handle_, 0, SeekFrom::Start);
    files_.dosclose(old);

    // Steps 5 and 6: the larger geometry, every slot of it free.
    int32_t old_capacity = header_.capacity();
    grow(header_);
    write_free_slots();

    // Step 7: the copied records come back in.
    old = files_.dosopen(old_name, kReadOnly);
    std::vector<Record> records;
    int32_t found = 0;
    std::vector<uint8_t> chunk(kRecordsPerTransfer * kEntrySize);
    size_t held = 0;
    for (;;) {
        int32_t got = files_.dosread(old, chunk.data() + held, uint16_t(chunk.size() - held));
        if (got <= 0) break;
        held += size_t(got);
        size_t whole = held / kEntrySize * kEntrySize;
        for (size_t at = 0; at < whole; at += kEntrySize) {
            std::memcpy(record.bytes.data(), chunk.data() + at, kEntrySize);
            ++found;
            if (!record.dead()) records.push_back(record);
        }
        std::memmove(chunk.data(), chunk.data() + whole, held - whole);
        held -= whole;
    }
    // Should the re-inserted records use up the new spare slots, the index
    // grows once more and the re-insertion starts again: nothing is lost.
    size_t i = 0;
    while (i < records.size()) {
        if (indexfull()) {
            grow(header_);
            write_free_slots();
            i = 0;
        }
        insert_record(records[i], records[i].size());
        ++i;
    }
    int32_t used = int32_t(records.size());

    // Steps 8 to 10.
    files_.dosclose(old);
    if (used != copied) {
        char line[128];
        std::snprintf(line, sizeof line, "Previous object count %d\nfound %d used %d in oldindex file\n",
                      int(int16_t(old_capacity)), int(int16_t(found)), int(int16_t(used)));
        files_.out().write(line);
        chunkerror("Objects lost in expansion");
    }
    files_.dos().remove(old_name);
}

}  // namespace store
