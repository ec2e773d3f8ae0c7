// The DOS memory services the block manager is built on: blocks of 16-byte
// paragraphs with DOS's error codes. The host implements it over the PC's
// DOS arena (blocks belong to the current process); tests over an arena of
// their own with errors on demand.
#pragma once

#include <cstdint>

namespace memory {

class DosMemory {
public:
    struct Allocation {
        uint16_t error = 0;    // 0 on success, else the DOS error code
        uint16_t segment = 0;  // the new block on success
        uint16_t largest = 0;  // largest free block in paragraphs on failure
    };
    virtual ~DosMemory() = default;
    virtual Allocation allocate(uint16_t paragraphs) = 0;
    // 0 on success, else the DOS error code.
    virtual uint16_t release(uint16_t segment) = 0;
};

}  // namespace memory
