// The heap file's write collection and block read cache.
#include "store/chunks/heap_cache.h"

#include <algorithm>
#include <cstring>

namespace store {

namespace {
constexpr uint32_t kMaxTransfer = 0xFFF0;
}

void HeapCache::open(FilePrimitives& files, int16_t handle) {
    drop();
    files_ = &files;
    handle_ = handle;
    pending_.reserve(kPendingLimit);
    int32_t end = files.dosseek(handle, 0, SeekFrom::End);
    flushed_ = end > 0 ? uint32_t(end) : 0;
}

void HeapCache::drop() {
    pending_.clear();
    for (Block& b : blocks_) {
        b.number = UINT32_MAX;
        b.valid = 0;
    }
}

bool HeapCache::flush() {
    if (pending_.empty()) return true;
    uint32_t at = flushed_;
    uint32_t total = uint32_t(pending_.size());
    files_->dosseek(handle_, int32_t(at), SeekFrom::Start);
    uint32_t done = 0;
    bool ok = true;
    while (done < total) {
        uint16_t n = uint16_t(std::min<uint32_t>(kMaxTransfer, total - done));
        int32_t put = files_->doswrite(handle_, pending_.data() + done, n);
        if (put > 0) done += uint32_t(put);
        if (put != n) {
            ok = false;
            break;
        }
    }
    pending_.clear();  // nothing stays collected, whatever DOS did
    flushed_ = at + done;
    invalidate(at, at + total);
    return ok;
}

bool HeapCache::append(const uint8_t* bytes, uint32_t n) {
    bool ok = true;
    if (pending_.size() + n > kPendingLimit) ok = flush();
    pending_.insert(pending_.end(), bytes, bytes + n);
    return ok;
}

uint32_t HeapCache::write_at(uint32_t pos, const uint8_t* bytes, uint32_t n) {
    if (n == 0) return 0;
    if (pos >= flushed_ && uint64_t(pos) + n <= length()) {
        std::memcpy(pending_.data() + (pos - flushed_), bytes, n);
        return n;
    }
    if (!flush()) return 0;
    invalidate(pos, pos + n);
    files_->dosseek(handle_, int32_t(pos), SeekFrom::Start);
    int32_t put = files_->doswrite(handle_, bytes, uint16_t(n));
    uint32_t done = put > 0 ? uint32_t(put) : 0;
    flushed_ = std::max(flushed_, pos + done);
    return done;
}

void HeapCache::invalidate(uint32_t begin, uint32_t end) {
    for (Block& b : blocks_) {
        if (b.number == UINT32_MAX) continue;
        uint64_t first = uint64_t(b.number) * kBlockSize;
        if (first < end && first + kBlockSize > begin) {
            b.number = UINT32_MAX;
            b.valid = 0;
        }
    }
}

bool HeapCache::load(Block& block, uint32_t number) {
    block.number = UINT32_MAX;
    block.data.resize(kBlockSize);
    uint32_t at = number * kBlockSize;
    if (files_->dosseek(handle_, int32_t(at), SeekFrom::Start) != int32_t(at)) return false;
    int32_t got = files_->dosread(handle_, block.data.data(), uint16_t(kBlockSize));
    block.valid = got > 0 ? uint32_t(got) : 0;
    block.number = number;
    return true;
}

HeapCache::ReadStatus HeapCache::read(uint32_t pos, uint8_t* out, uint32_t n) {
    uint64_t end = uint64_t(pos) + n;
    if (end > length()) {
        // Whatever the file holds is not enough: the read comes back short.
        // A seek that fails is reported first, as a real DOS seek would be.
        if (files_->dosseek(handle_, int32_t(pos), SeekFrom::Start) != int32_t(pos))
            return ReadStatus::SeekFailed;
        return ReadStatus::Short;
    }
    uint32_t done = 0;
    while (done < n && pos + done < flushed_) {
        uint32_t at = pos + done;
        uint32_t number = at / kBlockSize;
        Block& block = blocks_[number % kBlocks];
        if (block.number != number && !load(block, number)) return ReadStatus::SeekFailed;
        uint32_t offset = at - number * kBlockSize;
        if (offset >= block.valid) return ReadStatus::Short;
        uint32_t take = std::min({n - done, block.valid - offset, flushed_ - at});
        std::memcpy(out + done, block.data.data() + offset, take);
        done += take;
    }
    if (done < n) std::memcpy(out + done, pending_.data() + (pos + done - flushed_), n - done);
    return ReadStatus::Ok;
}

}  // namespace store
