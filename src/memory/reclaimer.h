// The object store's two ways of giving memory back, as the block manager
// asks for them: a collection and the write-out of every live object. The
// object store, which lies above the block manager, implements it and sets
// itself on the manager; until it does, the manager runs without one.
#pragma once

#include <cstdint>

namespace memory {

class Reclaimer {
public:
    virtual ~Reclaimer() = default;
    virtual void collect(uint16_t mode) = 0;
    virtual void stabilise() = 0;
};

}  // namespace memory
