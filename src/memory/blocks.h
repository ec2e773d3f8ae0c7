// The memory block manager: every variable-sized piece of memory of the
// run-time system is one DOS block, obtained with claimblock and returned
// with dosfreeseg. A request never fails towards its caller: when DOS has no
// room the manager first asks the object store to collect, then to write
// every object out, and only then ends the program with "Heap overflow ".
// Before every 501st request, short or not, it runs a collection.
//
// Any claimblock may therefore run the collector, which frees object
// memory: callers hold objects by PID and look addresses up again after
// every request.
#pragma once

#include <cstdint>

#include "base/fatal.h"
#include "base/streams.h"
#include "memory/dos_memory.h"
#include "memory/reclaimer.h"
#include "platform/memory.h"

namespace memory {

constexpr int16_t kCollectionInterval = 500;

class Blocks {
public:
    // `storeerror` is the object store's fatal report, through which the
    // manager's own failures end the program.
    Blocks(DosMemory& dos, base::OutputStream& out, const base::FatalReport& storeerror)
        : dos_(dos), out_(out), storeerror_(storeerror) {}

    // Until the object store sets itself here, collect and stabilise do nothing.
    void set_reclaimer(Reclaimer* reclaimer) { reclaimer_ = reclaimer; }

    // A block of bytes/16 + 1 paragraphs, at offset 0 of its segment.
    platform::FarPtr claimblock(uint16_t bytes);
    // Releases the block whose segment is the address's segment.
    void dosfreeseg(platform::FarPtr block);
    // The largest free block in bytes as DOS reported it on the most recent
    // failed request, 0 if none has failed.
    int32_t memoryavailable() const { return int32_t(last_shortfall_ * 16); }

    int16_t countdown() const { return countdown_; }

private:
    bool request(uint16_t bytes, uint16_t& segment);
    void collect();
    void stabilise();

    DosMemory& dos_;
    base::OutputStream& out_;
    const base::FatalReport& storeerror_;
    Reclaimer* reclaimer_ = nullptr;
    // Runs across the whole life of the host; never reset between programs.
    int16_t countdown_ = kCollectionInterval;
    uint32_t last_shortfall_ = 0;
};

}  // namespace memory
