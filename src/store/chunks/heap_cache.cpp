// The heap file's read cache, collected appends and held overwrites.
#include "store/chunks/heap_cache.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace store {

namespace {
// Keeps the heap as three layers: the file's bytes up to flushed_, read through a block cache; the
// collected appends in pending_ that follow them; and the held overwrites, which lie over bytes
// below committed_. Writes are sorted by position into one of these, and read puts the layers
// together again. The owner opens the cache first, then reads and writes, and makes a commit with
// write_out followed by committed. To abandon changes it calls open again, which takes the file's
// length afresh as the committed one.
constexpr uint32_t kMaxTransfer = 0xFFF0;
}

void HeapCache::open(FilePrimitives& files, int16_t handle) {
    drop();
    files_ = &files;
    handle_ = handle;
    pending_.reserve(kPendingLimit);
    int32_t end = files.dosseek(handle, 0, SeekFrom::End);
    // An empty file and a failed seek both give a length of 0.
    flushed_ = end > 0 ? uint32_t(end) : 0;
    committed_ = flushed_;
}

void HeapCache::drop() {
    pending_.clear();
    overwrites_.clear();
    for (Block& b : blocks_) {
        // UINT32_MAX can't be a real block number: 32-bit positions divided by 32768 stay below
        // 131072.
        b.number = UINT32_MAX;
        b.valid = 0;
    }
}

bool HeapCache::flush() {
    if (pending_.empty()) return true;
    // Runs before each such write, not just the first, so the callback must bear repeated calls.
    if (before_extend_) before_extend_();
    uint32_t at = flushed_;
    uint32_t total = uint32_t(pending_.size());
    files_->dosseek(handle_, int32_t(at), SeekFrom::Start);
    uint32_t done = 0;
    bool ok = true;
    while (done < total) {
        // A full 262144 bytes go out as four transfers of 65520 and one of 64.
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
    // A block read at the old end is partly filled. With a file of 40000 bytes, block 1 has 7232
    // valid bytes and would report the new ones as missing.
    invalidate(at, at + total);
    return ok;
}

bool HeapCache::append(const uint8_t* bytes, uint32_t n) {
    bool ok = true;
    // Tested before adding, so one piece larger than the limit is still collected whole. The new
    // bytes are kept even when the flush fails.
    if (pending_.size() + n > kPendingLimit) ok = flush();
    pending_.insert(pending_.end(), bytes, bytes + n);
    return ok;
}

uint32_t HeapCache::write_at(uint32_t pos, const uint8_t* bytes, uint32_t n) {
    if (n == 0) return 0;
    // Committed bytes are only ever overwritten by a commit.
    const uint32_t below = pos < committed_ ? std::min(n, committed_ - pos) : 0;
    // With committed_ at 1000, a write of 300 bytes at 900 holds 100 here and leaves 200 for
    // position 1000.
    if (below) overwrite(pos, bytes, below);
    if (below == n) return n;
    const uint32_t at = pos + below, rest = n - below;
    // The rest lies wholly in the collected bytes and is patched in memory. A range that straddles
    // flushed_ goes to write_through instead.
    if (at >= flushed_ && uint64_t(at) + rest <= length()) {
        std::memcpy(pending_.data() + (at - flushed_), bytes + below, rest);
        return n;
    }
    uint32_t done = 0;
    write_through(at, bytes + below, rest, done);
    return below + done;
}

// Bytes beyond the committed end that are in the file already, or beyond
// the file's end (only a damaged record asks for that): written at once.
bool HeapCache::write_through(uint32_t pos, const uint8_t* bytes, uint32_t n, uint32_t& done) {
    done = 0;
    // Emptying pending_ first makes flushed_ the file's real end, which the update below relies
    // on.
    if (!flush()) return false;
    // flush skips the callback when nothing is collected, so it is called here too.
    if (before_extend_) before_extend_();
    invalidate(pos, pos + n);
    files_->dosseek(handle_, int32_t(pos), SeekFrom::Start);
    int32_t put = files_->doswrite(handle_, bytes, uint16_t(n));
    done = put > 0 ? uint32_t(put) : 0;
    flushed_ = std::max(flushed_, pos + done);
    return done == n;
}

void HeapCache::overwrite(uint32_t pos, const uint8_t* bytes, uint32_t n) {
    std::vector<uint8_t> now(n);
    // The comparison sees held overwrites as well, so storing an object unchanged leaves changed()
    // false.
    if (read(pos, now.data(), n) == ReadStatus::Ok && std::memcmp(now.data(), bytes, n) == 0) return;
    // The held overwrites that this one meets merge with it into one.
    auto first = overwrites_.upper_bound(pos);
    if (first != overwrites_.begin()) {
        // The overwrite starting at or before pos may still reach past it; one that merely touches
        // pos stays separate.
        auto before = std::prev(first);
        if (before->first + before->second.size() > pos) first = before;
    }
    auto last = first;
    uint32_t low = pos, high = pos + n;
    // Held 100-150 and 170-200 with a new 140-180 become one piece, 100-200. The new range fills
    // every gap between the old ones.
    while (last != overwrites_.end() && last->first < pos + n) {
        low = std::min(low, last->first);
        high = std::max(high, uint32_t(last->first + last->second.size()));
        ++last;
    }
    std::vector<uint8_t> merged(high - low);
    for (auto it = first; it != last; ++it)
        std::memcpy(merged.data() + (it->first - low), it->second.data(), it->second.size());
    // Copied last, so the newest bytes win where they overlap.
    std::memcpy(merged.data() + (pos - low), bytes, n);
    overwrites_.erase(first, last);
    overwrites_.emplace(low, std::move(merged));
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
    // Marked empty first, so a failed seek can't leave the slot claiming a block it doesn't hold.
    block.number = UINT32_MAX;
    block.data.resize(kBlockSize);
    uint32_t at = number * kBlockSize;
    if (files_->dosseek(handle_, int32_t(at), SeekFrom::Start) != int32_t(at)) return false;
    int32_t got = files_->dosread(handle_, block.data.data(), uint16_t(kBlockSize));
    block.valid = got > 0 ? uint32_t(got) : 0;
    block.number = number;
    return true;
}

HeapCache::ReadStatus HeapCache::read_file(uint32_t pos, uint8_t* out, uint32_t n) {
    uint32_t done = 0;
    while (done < n && pos + done < flushed_) {
        uint32_t at = pos + done;
        uint32_t number = at / kBlockSize;
        // Each block has one possible slot: blocks 5 and 69 both use slot 5 and displace each
        // other.
        Block& block = blocks_[number % kBlocks];
        if (block.number != number && !load(block, number)) return ReadStatus::SeekFailed;
        uint32_t offset = at - number * kBlockSize;
        if (offset >= block.valid) return ReadStatus::Short;
        // Stops at the request's end, the block's valid bytes or the start of the collected bytes,
        // whichever comes first.
        uint32_t take = std::min({n - done, block.valid - offset, flushed_ - at});
        std::memcpy(out + done, block.data.data() + offset, take);
        done += take;
    }
    // Needs pos + n within length(), which read checks beforehand.
    if (done < n) std::memcpy(out + done, pending_.data() + (pos + done - flushed_), n - done);
    return ReadStatus::Ok;
}

HeapCache::ReadStatus HeapCache::read(uint32_t pos, uint8_t* out, uint32_t n) {
    // 64 bits wide, so a damaged position near the top of the range can't wrap round and pass the
    // check.
    uint64_t end = uint64_t(pos) + n;
    if (end > length()) {
        // Whatever the file holds is not enough: the read comes back short.
        // A seek that fails is reported first, as a real DOS seek would be.
        if (files_->dosseek(handle_, int32_t(pos), SeekFrom::Start) != int32_t(pos))
            return ReadStatus::SeekFailed;
        return ReadStatus::Short;
    }
    ReadStatus status = read_file(pos, out, n);
    if (status != ReadStatus::Ok || overwrites_.empty()) return status;
    // The held overwrites stand over the file's bytes.
    auto it = overwrites_.upper_bound(pos);
    // An overwrite starting before pos may reach into the range. For a read of 100-200, one of 40
    // bytes at 80 supplies bytes 100-120.
    if (it != overwrites_.begin()) --it;
    for (; it != overwrites_.end() && it->first < end; ++it) {
        const uint64_t from = std::max<uint64_t>(pos, it->first);
        const uint64_t to = std::min<uint64_t>(end, it->first + it->second.size());
        if (from < to)
            std::memcpy(out + (from - pos), it->second.data() + (from - it->first), size_t(to - from));
    }
    return ReadStatus::Ok;
}

void HeapCache::for_each_overwrite(const std::function<void(uint32_t, uint32_t)>& f) const {
    for (const auto& [pos, bytes] : overwrites_) f(pos, uint32_t(bytes.size()));
}

bool HeapCache::write_out() {
    bool ok = flush();
    // Neighbouring overwrites go out together, one DOS transfer at most.
    std::vector<uint8_t> run;
    uint32_t run_at = 0;
    auto write_run = [&] {
        if (run.empty()) return;
        // A failure is remembered through ok, yet later runs are still tried.
        ok = files_->dosseek(handle_, int32_t(run_at), SeekFrom::Start) == int32_t(run_at) &&
             files_->doswrite(handle_, run.data(), uint16_t(run.size())) == int32_t(run.size()) && ok;
        // Cached blocks still hold the bytes from before the overwrite.
        invalidate(run_at, run_at + uint32_t(run.size()));
        run.clear();
    };
    for (const auto& [pos, bytes] : overwrites_) {
        for (uint32_t done = 0; done < bytes.size();) {
            const uint32_t at = pos + done;
            // Overwrites of 60000 bytes at 0 and 10000 at 60000 go out as 65520 and 4480.
            if (!run.empty() && (run_at + run.size() != at || run.size() == kMaxTransfer)) write_run();
            if (run.empty()) run_at = at;
            const uint32_t take = std::min<uint32_t>(uint32_t(bytes.size()) - done, kMaxTransfer - uint32_t(run.size()));
            run.insert(run.end(), bytes.begin() + done, bytes.begin() + done + take);
            done += take;
        }
    }
    write_run();
    return ok;
}

void HeapCache::committed() {
    overwrites_.clear();
    // Relies on a successful write_out before it: pending_ is then empty and length() is the
    // file's own length.
    committed_ = length();
}

}  // namespace store
