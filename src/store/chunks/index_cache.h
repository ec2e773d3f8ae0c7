// The index file as the store holds it while open: the whole file in C++
// memory, read once at open. Lookups then cost a copy of 35 bytes instead
// of a DOS seek and read. Reads and writes keep the file semantics: a read
// past the end returns fewer bytes, a write past the end extends the file.
//
// Changes stay here until the store commits them (see journal.h): the file
// keeps the bytes of the last commit until then, so the before-image of
// every changed page can still be read from it. A write that leaves the
// bytes as they were changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "store/config/file_primitives.h"

namespace store {

class IndexCache {
public:
    static constexpr uint32_t kPageSize = 4096;
    // Larger images are refused: they could only come from a damaged header.
    static constexpr uint32_t kMaxLength = 512u << 20;

    // Reads the whole file behind the handle, from position 0; what it
    // holds is the committed index.
    void load(FilePrimitives& files, int16_t handle);
    void clear();

    uint32_t length() const { return uint32_t(bytes_.size()); }
    // The length of the file as the last commit left it.
    uint32_t committed_length() const { return committed_length_; }
    // Up to n bytes at pos; the number copied.
    uint32_t read(uint32_t pos, uint8_t* out, uint32_t n) const;
    // False when the write would take the file beyond kMaxLength.
    bool write(uint32_t pos, const uint8_t* in, uint32_t n);
    // `count` copies of the n bytes at `in`, one after the other from pos.
    bool write_repeated(uint32_t pos, const uint8_t* in, uint32_t n, uint32_t count);

    // --- commits ----------------------------------------------------------
    bool changed() const { return any_dirty_; }
    // Calls f(begin, end) for each run of changed pages, in file order,
    // each at most one DOS transfer long.
    void for_each_change(const std::function<void(uint32_t, uint32_t)>& f) const;
    // Writes every changed page to the file; false when DOS took fewer bytes.
    bool write_out(FilePrimitives& files, int16_t handle) const;
    // The file now holds the image: nothing is changed any more.
    void committed();

private:
    void mark(uint32_t begin, uint32_t end);

    std::vector<uint8_t> bytes_;
    std::vector<bool> dirty_;  // one flag a page
    bool any_dirty_ = false;
    uint32_t committed_length_ = 0;
};

}  // namespace store
