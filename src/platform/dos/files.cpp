// The open-file table: entries are reused once their last handle is closed.
#include "platform/dos/files.h"

#include <unistd.h>

namespace platform::dos {

FileTable::~FileTable() {
    for (OpenFile& f : entries_)
        if (f.references > 0 && f.owns_fd()) ::close(f.fd);
}

int FileTable::add(const OpenFile& file) {
    size_t i = 0;
    while (i < entries_.size() && entries_[i].references > 0) ++i;
    // Numbers run from 0 to FDh, so none can be taken for FFh, the mark of an unused handle.
    if (i >= kMaxEntries) return -1;
    if (i == entries_.size()) entries_.emplace_back();
    entries_[i] = file;
    // Overwrites whatever count came in with the caller's record.
    entries_[i].references = 1;
    return int(i);
}

// The pointer holds only until add() next grows the vector, which may move the entries.
OpenFile* FileTable::get(uint8_t number) {
    if (number >= entries_.size() || entries_[number].references <= 0) return nullptr;
    return &entries_[number];
}

void FileTable::retain(uint8_t number) {
    if (OpenFile* f = get(number)) ++f->references;
}

void FileTable::release(uint8_t number) {
    OpenFile* f = get(number);
    if (f == nullptr) return;
    if (--f->references == 0 && f->owns_fd()) {
        ::close(f->fd);
        f->fd = -1;
    }
}

}  // namespace platform::dos
