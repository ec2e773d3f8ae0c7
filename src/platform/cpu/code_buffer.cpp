#include "platform/cpu/code_buffer.h"

#include <sys/mman.h>

namespace platform::cpu {

// Pages are reserved, not committed: a CPU that translates little uses
// little memory.
CodeBuffer::CodeBuffer(size_t size) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE | PROT_EXEC,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;
    base_ = static_cast<uint8_t*>(p);
    size_ = size;
}

CodeBuffer::~CodeBuffer() {
    if (base_ != nullptr) munmap(base_, size_);
}

}  // namespace platform::cpu
