// Chunk transfer: object bytes between emulated memory and the heap file,
// found through the index, every operation logged.
#include <cstdio>

#include "store/chunks/chunk_store.h"

namespace store {

namespace {
// Lower-case hexadecimal without leading zeros, as "%x" writes it.
char* hex(char* out, unsigned v) {
    char digits[8];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[v & 15];
        v >>= 4;
    } while (v);
    while (n) *out++ = digits[--n];
    return out;
}
}  // namespace

void ChunkStore::log_transfer(const char* name, uint16_t serial, uint16_t size) {
    // name "\n" "%x size=%x ", the line end as the text stream writes it
    char line[48];
    char* p = line;
    for (const char* c = name; *c; ++c) *p++ = *c;
    *p++ = '\r';
    *p++ = '\n';
    p = hex(p, serial);
    for (const char* c = " size="; *c; ++c) *p++ = *c;
    p = hex(p, size);
    *p++ = ' ';
    log_.write_translated(std::string_view(line, size_t(p - line)));
}

void ChunkStore::putchunk(uint32_t entry, uint32_t data, uint16_t size) {
    // The second pass, after the insertion of a new record, must find it.
    for (int pass = 0;; ++pass) {
        Pid pid = Pid::read(m_, entry);
        log_transfer("putchunk", pid.serial(), size);
        Record record;
        int32_t position = 0;
        if (findentry(pid, record, position)) {
            transfer_.resize(size);
            m_.read_block(data, transfer_.data(), size);
            uint32_t written;
            // In place, unless the record names bytes beyond the heap file's
            // end (a damaged record): those are not filled up to with a gap
            // but written at the end, where the record then points.
            if (record.size() == size && uint64_t(uint32_t(record.where())) + size <= heap_.length()) {
                written = heap_.write_at(uint32_t(record.where()), transfer_.data(), size);
            } else {
                record.set_where(int32_t(heap_.length()));
                written = heap_.append(transfer_.data(), size) ? size : 0;
            }
            if (written < size) chunkerror("write to heapfile failed");
            record.set_size(size);
            writeentry(position, record);
            return;
        }
        if (pass > 0) chunkerror("index chain damaged");
        Record templ;
        m_.read_block(entry, templ.bytes.data(), kEntrySize);
        insertentry(templ, 0);
    }
}

void ChunkStore::getchunk(const Pid& pid, uint32_t buffer, uint16_t size) {
    if (const std::optional<std::string> failure = try_getchunk(pid, buffer, size)) chunkerror(*failure);
}

std::optional<std::string> ChunkStore::try_getchunk(const Pid& pid, uint32_t buffer, uint16_t size) {
    log_transfer("getchunk", pid.serial(), size);
    Record record;
    int32_t position = 0;
    if (!findentry(pid, record, position)) return "illegal pid ";
    if (record.size() != size) return "Obj size inconsistent";
    transfer_.resize(size);
    switch (heap_.read(uint32_t(record.where()), transfer_.data(), size)) {
        case HeapCache::ReadStatus::SeekFailed: return "seek in heapfile failed";
        case HeapCache::ReadStatus::Short: return "read from heapfile failed";
        case HeapCache::ReadStatus::Ok: break;
    }
    m_.write_block(buffer, transfer_.data(), size);
    return std::nullopt;
}

void ChunkStore::diskentry(const Pid& pid, Record& record) {
    log("diskentry\n");
    int32_t position = 0;
    if (!findentry(pid, record, position)) {
        files_.out().write("\nbad pid\n");
        printpid(files_.out(), pid);
        files_.out().write("\n");
        chunkerror("illegal pid fault");
    }
}

uint16_t ChunkStore::chunksz(const Pid& pid) {
    log("chunksz\n");
    Record record;
    int32_t position = 0;
    if (!findentry(pid, record, position)) return 0;
    return record.size();
}

}  // namespace store
