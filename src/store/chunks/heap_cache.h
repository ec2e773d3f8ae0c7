// The heap file behind a small cache. Reads are served from 32 KiB blocks
// read once; a read always sees every write made before it.
//
// What a commit has not made the store's yet never overwrites a committed
// byte of the file: appended bytes are collected and written in large
// pieces beyond the committed end (where no record of the last commit
// looks), and an object overwritten in place is held here, in the
// overwrites, until the commit writes it. So until then the file keeps
// every committed byte, and the before-image of an overwrite can be read
// from it. An overwrite with the bytes that are there changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "store/config/file_primitives.h"

namespace store {

class HeapCache {
public:
    static constexpr uint32_t kBlockSize = 32768;
    static constexpr uint32_t kBlocks = 64;  // 2 MiB of read cache
    static constexpr uint32_t kPendingLimit = 256 * 1024;

    enum class ReadStatus { Ok, SeekFailed, Short };

    // Starts on a newly opened heap file, whose bytes are the committed
    // heap; its length comes from a seek to the end.
    void open(FilePrimitives& files, int16_t handle);
    // Forgets everything without writing (at close).
    void drop();
    // Called before collected bytes first reach the file beyond the
    // committed end (the store begins its journal there).
    void set_before_extend(std::function<void()> f) { before_extend_ = std::move(f); }

    // The end of the file as the algorithm sees it, collected bytes included.
    uint32_t length() const { return flushed_ + uint32_t(pending_.size()); }
    // Adds bytes at the end; false when a write of collected bytes failed.
    bool append(const uint8_t* bytes, uint32_t n);
    // Overwrites n bytes at pos; the number taken (n, or what DOS took of a
    // write beyond the committed end).
    uint32_t write_at(uint32_t pos, const uint8_t* bytes, uint32_t n);
    // Copies n bytes from pos, as a DOS seek and read would deliver them.
    ReadStatus read(uint32_t pos, uint8_t* out, uint32_t n);

    // --- commits ----------------------------------------------------------
    uint32_t committed_length() const { return committed_; }
    bool changed() const { return length() != committed_ || !overwrites_.empty(); }
    // Bytes of the file as the last commit left them, overwrites not applied.
    ReadStatus read_committed(uint32_t pos, uint8_t* out, uint32_t n) { return read_file(pos, out, n); }
    // Calls f(position, count) for each overwrite held, in file order.
    void for_each_overwrite(const std::function<void(uint32_t, uint32_t)>& f) const;
    // Writes the collected bytes and every overwrite; false when DOS took
    // fewer bytes than given.
    bool write_out();
    // The file now holds everything: it is the committed heap.
    void committed();

private:
    struct Block {
        uint32_t number = UINT32_MAX;
        uint32_t valid = 0;
        std::vector<uint8_t> data;
    };
    bool flush();
    bool load(Block& block, uint32_t number);
    void invalidate(uint32_t begin, uint32_t end);
    ReadStatus read_file(uint32_t pos, uint8_t* out, uint32_t n);
    void overwrite(uint32_t pos, const uint8_t* bytes, uint32_t n);
    bool write_through(uint32_t pos, const uint8_t* bytes, uint32_t n, uint32_t& done);

    FilePrimitives* files_ = nullptr;
    int16_t handle_ = -1;
    uint32_t committed_ = 0;  // length of the heap at the last commit
    uint32_t flushed_ = 0;    // length of the file on disk
    std::vector<uint8_t> pending_;
    // Overwrites of committed bytes, by position; they never overlap.
    std::map<uint32_t, std::vector<uint8_t>> overwrites_;
    std::array<Block, kBlocks> blocks_;
    std::function<void()> before_extend_;
};

}  // namespace store
