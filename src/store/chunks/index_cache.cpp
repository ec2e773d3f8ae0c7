// The in-memory image of the index file.
#include "store/chunks/index_cache.h"

#include <algorithm>
#include <cstring>

namespace store {

namespace {
// The largest transfer of whole pages that fits one DOS call.
constexpr uint32_t kTransfer = 15 * IndexCache::kPageSize;
}

// Resets the image to an empty file with nothing to commit; load() starts from here, so a second
// load() carries over no bytes or flags.
void IndexCache::clear() {
    bytes_.clear();
    dirty_.clear();
    any_dirty_ = false;
    committed_length_ = 0;
}

void IndexCache::load(FilePrimitives& files, int16_t handle) {
    clear();
    int32_t end = files.dosseek(handle, 0, SeekFrom::End);
    files.dosseek(handle, 0, SeekFrom::Start);
    // The length only sizes the reservation and is capped at kMaxLength; how much is loaded
    // depends on what the reads below deliver.
    if (end > 0) bytes_.reserve(std::min<uint32_t>(uint32_t(end), kMaxLength));
    uint8_t chunk[kTransfer];
    for (;;) {
        int32_t got = files.dosread(handle, chunk, kTransfer);
        if (got <= 0) break;
        if (bytes_.size() + uint32_t(got) > kMaxLength) files.chunkerror("index file too large");
        bytes_.insert(bytes_.end(), chunk, chunk + got);
        if (uint32_t(got) < kTransfer) break;
    }
    // Rounded up, so a partly filled last page has a flag too: 4097 bytes need 2 flags.
    dirty_.assign((bytes_.size() + kPageSize - 1) / kPageSize, false);
    committed_length_ = length();
    files.dosseek(handle, 0, SeekFrom::Start);
}

uint32_t IndexCache::read(uint32_t pos, uint8_t* out, uint32_t n) const {
    // This also keeps the subtraction below from wrapping, since pos is then smaller than the
    // length.
    if (pos >= bytes_.size()) return 0;
    uint32_t got = std::min<uint32_t>(n, uint32_t(bytes_.size()) - pos);
    std::memcpy(out, bytes_.data() + pos, got);
    return got;
}

// end is exclusive and must lie beyond begin, hence end - 1. The record at 4095 ends at 4130 and
// so marks pages 0 and 1.
void IndexCache::mark(uint32_t begin, uint32_t end) {
    for (uint32_t page = begin / kPageSize; page <= (end - 1) / kPageSize; ++page) dirty_[page] = true;
    any_dirty_ = true;
}

bool IndexCache::write(uint32_t pos, const uint8_t* in, uint32_t n) {
    if (n == 0) return true;
    // Summed in 64 bits, so a position near the 32-bit limit cannot wrap past the check. From here
    // on pos + n fits 32 bits.
    if (uint64_t(pos) + n > kMaxLength) return false;
    // The comparison in the else branch needs the whole range inside the image. A write that
    // extends it is marked even when its bytes equal the zero fill.
    if (pos + n > bytes_.size()) {
        bytes_.resize(pos + n, 0);
        dirty_.resize((bytes_.size() + kPageSize - 1) / kPageSize, false);
    } else if (std::memcmp(bytes_.data() + pos, in, n) == 0) {
        return true;  // a record written back as it was: nothing to commit
    }
    std::memcpy(bytes_.data() + pos, in, n);
    mark(pos, pos + n);
    return true;
}

bool IndexCache::write_repeated(uint32_t pos, const uint8_t* in, uint32_t n, uint32_t count) {
    uint64_t end = uint64_t(pos) + uint64_t(n) * count;
    if (n == 0 || count == 0) return true;
    if (end > kMaxLength) return false;
    if (end > bytes_.size()) {
        bytes_.resize(size_t(end), 0);
        dirty_.resize((bytes_.size() + kPageSize - 1) / kPageSize, false);
    }
    // Unlike write(), this does not compare with the old bytes: the whole range counts as changed.
    for (uint8_t* p = bytes_.data() + pos; p < bytes_.data() + end; p += n) std::memcpy(p, in, n);
    mark(pos, uint32_t(end));
    return true;
}

void IndexCache::for_each_change(const std::function<void(uint32_t, uint32_t)>& f) const {
    if (!any_dirty_) return;
    size_t pages = dirty_.size();
    size_t page = 0;
    while (page < pages) {
        if (!dirty_[page]) {
            ++page;
            continue;
        }
        size_t run_end = page;
        // A run stops at a page without changes or after 15 pages. With 20 changed pages, f gets 0
        // to 61440 first and then the other 5.
        while (run_end < pages && dirty_[run_end] && (run_end - page + 1) * kPageSize <= kTransfer)
            ++run_end;
        // The last page may be partial, so the end is clipped to the image: an image of 1400 bytes
        // gives 0 to 1400.
        f(uint32_t(page * kPageSize), std::min<uint32_t>(uint32_t(run_end * kPageSize), length()));
        page = run_end;
    }
}

// Leaves the flags as they are, whatever the result; committed() clears them in a separate call.
// After the first failure the remaining runs are skipped.
bool IndexCache::write_out(FilePrimitives& files, int16_t handle) const {
    bool ok = true;
    for_each_change([&](uint32_t begin, uint32_t end) {
        if (!ok) return;
        // A run is at most 61440 bytes long, so its length fits 16 bits.
        const uint16_t n = uint16_t(end - begin);
        ok = files.dosseek(handle, int32_t(begin), SeekFrom::Start) == int32_t(begin) &&
             files.doswrite(handle, bytes_.data() + begin, n) == n;
    });
    return ok;
}

void IndexCache::committed() {
    dirty_.assign(dirty_.size(), false);
    any_dirty_ = false;
    committed_length_ = length();
}

}  // namespace store
