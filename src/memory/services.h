// What the memory block manager needs from around it: the DOS memory
// services, the object store's two ways of making room, and the standard
// output and error text streams. Each is a small interface so that the host
// wires the real services and tests wire their own.
#pragma once

#include <cstdint>
#include <string_view>

namespace memory {

// DOS memory blocks in 16-byte paragraphs, with DOS's error codes.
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

// The object store's steps that give memory back: a collection and the
// write-out of every live object. Until the object store is there, the
// manager runs without one and these steps do nothing.
class Reclaimer {
public:
    virtual ~Reclaimer() = default;
    virtual void collect(uint16_t mode) = 0;
    virtual void stabilise() = 0;
};

// Standard output and standard error as the C library's text streams.
class StdStreams {
public:
    virtual ~StdStreams() = default;
    virtual void out(std::string_view text) = 0;
    virtual void err(std::string_view text) = 0;
};

}  // namespace memory
