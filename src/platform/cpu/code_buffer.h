// Executable memory for the translating core: one mapping, filled from its
// start and emptied as a whole.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::cpu {

class CodeBuffer {
public:
    explicit CodeBuffer(size_t size);
    ~CodeBuffer();
    CodeBuffer(const CodeBuffer&) = delete;
    CodeBuffer& operator=(const CodeBuffer&) = delete;

    // False when the host refused executable memory.
    bool ok() const { return base_ != nullptr; }
    uint8_t* begin() const { return base_; }
    uint8_t* end() const { return base_ + size_; }
    // The first free byte; code is written there and then committed.
    uint8_t* free() const { return base_ + used_; }
    void commit(uint8_t* new_free) { used_ = size_t(new_free - base_); }
    // Forgets everything from `p` on (p at or below free()).
    void truncate(const uint8_t* p) { used_ = size_t(p - base_); }
    size_t left() const { return size_ - used_; }

private:
    uint8_t* base_ = nullptr;
    size_t size_ = 0;
    size_t used_ = 0;
};

}  // namespace platform::cpu
