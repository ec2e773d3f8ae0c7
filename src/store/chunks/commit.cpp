// Commits: every change since the last commit reaches the three files at
// once, through the journal, or none does.
//
// The order, for a durable commit:
//   1. the journal (begun already if collected heap bytes went beyond the
//      committed end) receives the before-image of every byte about to be
//      overwritten: the changed index pages, the PIDLAM header, the heap
//      bytes of objects stored again in place; it is made durable;
//   2. the heap's collected bytes and overwrites, the changed index pages
//      and the header are written;
//   3. the three files are made durable;
//   4. the journal is emptied, made durable and removed: the commit is done.
// An end of the run before 4 leaves the journal for the next open, which
// writes the before-images back and cuts the files to their committed
// lengths (journal.h). A failure of this run on the way does the same at once.
#include <algorithm>

#include "store/chunks/chunk_store.h"

namespace store {

namespace {
constexpr uint16_t kMaxTransfer = 0xFFF0;
}

bool ChunkStore::changed() const {
    return index_.changed() || heap_.changed() || header_.bytes != committed_header_.bytes;
}

FileLengths ChunkStore::committed_lengths() const {
    return {index_.committed_length(), pidlam_length_, heap_.committed_length()};
}

bool ChunkStore::begin_journal() { return journal_.begin(committed_lengths()); }

void ChunkStore::journal_before_images() {
    std::vector<uint8_t> image;
    // Index pages: the file still holds them as committed.
    const uint32_t index_end = index_.committed_length();
    index_.for_each_change([&](uint32_t begin, uint32_t end) {
        end = std::min(end, index_end);
        if (begin >= end) return;
        image.resize(end - begin);
        int32_t got = 0;
        if (files_.dosseek(index_handle_, int32_t(begin), SeekFrom::Start) == int32_t(begin))
            got = files_.dosread(index_handle_, image.data(), uint16_t(end - begin));
        if (got > 0) journal_.add(StoreFile::Index, begin, image.data(), uint32_t(got));
    });
    if (header_.bytes != committed_header_.bytes && pidlam_length_ >= kHeaderSize)
        journal_.add(StoreFile::Pidlam, 0, committed_header_.bytes.data(), kHeaderSize);
    heap_.for_each_overwrite([&](uint32_t pos, uint32_t n) {
        for (uint32_t done = 0; done < n;) {
            const uint32_t step = std::min<uint32_t>(kMaxTransfer, n - done);
            image.resize(step);
            if (heap_.read_committed(pos + done, image.data(), step) == HeapCache::ReadStatus::Ok)
                journal_.add(StoreFile::Heap, pos + done, image.data(), step);
            done += step;
        }
    });
}

std::string ChunkStore::write_back(Durability durability) {
    if (!changed()) {
        journal_.finish();
        return "";
    }
    const bool journalled = durability == Durability::Journalled;
    if (journalled) {
        if (!begin_journal()) {
            rollback();
            return "write to journal failed";
        }
        journal_before_images();
        switch (journal_.sync()) {
            case Journal::Outcome::Ok: break;
            case Journal::Outcome::WriteFailed: rollback(); return "write to journal failed";
            case Journal::Outcome::CommitFailed: rollback(); return "commit to disk failed";
        }
    }
    const bool heap_written = heap_.write_out();
    bool index_written = index_.write_out(files_, index_handle_);
    const bool header_changed = header_.bytes != committed_header_.bytes;
    if (header_changed)
        index_written = files_.dosseek(pidlam_handle_, 0, SeekFrom::Start) == 0 &&
                        files_.doswrite(pidlam_handle_, header_.bytes.data(), kHeaderSize) == int32_t(kHeaderSize) &&
                        index_written;
    if (!heap_written || !index_written) {
        rollback();
        return heap_written ? "write to index file failed" : "write to heapfile failed";
    }
    if (durability != Durability::None) {
        bool on_disk = true;
        for (int16_t h : {heap_handle_, index_handle_, pidlam_handle_}) on_disk = files_.doscommit(h) == 0 && on_disk;
        if (!on_disk) {
            rollback();
            return "commit to disk failed";
        }
        journal_.finish();
    }
    heap_.committed();
    index_.committed();
    committed_header_ = header_;
    if (header_changed) pidlam_length_ = std::max(pidlam_length_, kHeaderSize);
    return "";
}

void ChunkStore::commit() {
    in_transaction_ = false;
    if (!open_ || durability_ != Durability::Journalled) return;
    const std::string failure = write_back(durability_);
    if (!failure.empty()) chunkerror(failure);
}

void ChunkStore::rollback() {
    in_transaction_ = false;
    if (!open_ || (!changed() && !journal_.begun())) return;
    // The files: as the last commit left them, should a write-back have
    // begun. Then what is held here is read from them again.
    journal_.roll_back({index_handle_, pidlam_handle_, heap_handle_});
    reload();
}

void ChunkStore::reload() {
    header_ = committed_header_;
    index_.load(files_, index_handle_);
    heap_.open(files_, heap_handle_);
}

}  // namespace store
