// The index file as the store holds it while open: the whole file in C++
// memory, read once at open and written back at close, page by page where it
// changed. Lookups then cost a copy of 35 bytes instead of a DOS seek and
// read, and the file holds exactly the bytes of the uncached algorithm at
// every close. Reads and writes keep the file semantics: a read past the end
// returns fewer bytes, a write past the end extends the file.
#pragma once

#include <cstdint>
#include <vector>

#include "store/config/file_primitives.h"

namespace store {

class IndexCache {
public:
    static constexpr uint32_t kPageSize = 4096;
    // Larger images are refused: they could only come from a damaged header.
    static constexpr uint32_t kMaxLength = 512u << 20;

    // Reads the whole file behind the handle, from position 0.
    void load(FilePrimitives& files, int16_t handle);
    // Writes back every changed page, then forgets the changes.
    void flush(FilePrimitives& files, int16_t handle);
    void clear();

    uint32_t length() const { return uint32_t(bytes_.size()); }
    // Up to n bytes at pos; the number copied.
    uint32_t read(uint32_t pos, uint8_t* out, uint32_t n) const;
    // False when the write would take the file beyond kMaxLength.
    bool write(uint32_t pos, const uint8_t* in, uint32_t n);
    // `count` copies of the n bytes at `in`, one after the other from pos.
    bool write_repeated(uint32_t pos, const uint8_t* in, uint32_t n, uint32_t count);

private:
    void mark(uint32_t begin, uint32_t end);

    std::vector<uint8_t> bytes_;
    std::vector<bool> dirty_;  // one flag a page
    bool any_dirty_ = false;
};

}  // namespace store
