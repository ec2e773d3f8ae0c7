// The heap file behind a small cache: appended bytes are collected and
// written in large pieces, reads are served from 32 KiB blocks read once.
// Every collected byte reaches the file at the latest when the store closes
// (flush), so the file holds exactly what the uncached algorithm writes at
// every close, and a read always sees every write made before it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "store/config/file_primitives.h"

namespace store {

class HeapCache {
public:
    static constexpr uint32_t kBlockSize = 32768;
    static constexpr uint32_t kBlocks = 64;  // 2 MiB of read cache
    static constexpr uint32_t kPendingLimit = 256 * 1024;

    enum class ReadStatus { Ok, SeekFailed, Short };

    // Starts on a newly opened heap file; its length comes from a seek to the end.
    void open(FilePrimitives& files, int16_t handle);
    // Writes the collected bytes; false when DOS took fewer than were given.
    bool flush();
    // Forgets everything without writing (after a failed flush, at close).
    void drop();

    // The end of the file as the algorithm sees it, collected bytes included.
    uint32_t length() const { return flushed_ + uint32_t(pending_.size()); }
    // Adds bytes at the end; false when a flush made on the way failed.
    bool append(const uint8_t* bytes, uint32_t n);
    // Overwrites n bytes at pos; the number DOS took (n when collected).
    uint32_t write_at(uint32_t pos, const uint8_t* bytes, uint32_t n);
    // Copies n bytes from pos, as a DOS seek and read would deliver them.
    ReadStatus read(uint32_t pos, uint8_t* out, uint32_t n);

private:
    struct Block {
        uint32_t number = UINT32_MAX;
        uint32_t valid = 0;
        std::vector<uint8_t> data;
    };
    bool load(Block& block, uint32_t number);
    void invalidate(uint32_t begin, uint32_t end);

    FilePrimitives* files_ = nullptr;
    int16_t handle_ = -1;
    uint32_t flushed_ = 0;  // length of the file on disk
    std::vector<uint8_t> pending_;
    std::array<Block, kBlocks> blocks_;
};

}  // namespace store
