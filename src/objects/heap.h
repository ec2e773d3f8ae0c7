// The object heap: every object a program makes or uses is made and reached
// here. An object is a PID plus 1 to 30000 bytes with no header, its kind in
// the attribute byte of its PID entry. While resident its bytes live in a
// memory block of their own (claimblock, offset 0 holds byte 0) that its
// entry in the PID table points at; every operation looks the PID up and
// asks the object store to bring the object in when the table does not hold it.
//
// Object arguments are linear addresses of 16-byte PIDs in emulated memory
// (or PIDs by value, for C++ callers that read one there). An address that
// objaddr returns is valid only until the next block request of any kind:
// any claimblock may run a collection or a stabilisation. A PID that must
// survive a block request lives in emulated memory that the collector scans
// (a parameter block, the save area, a PidFrame on the emulated stack).
#pragma once

#include <cstdint>
#include <vector>

#include "base/fatal.h"
#include "base/streams.h"
#include "memory/blocks.h"
#include "platform/memory.h"
#include "store/layer3/object_store.h"
#include "store/pids/pid.h"
#include "store/pids/pid_generator.h"
#include "store/pids/pid_table.h"

namespace objects {

constexpr uint16_t kMaxObjectSize = 30000;
constexpr uint8_t kNewAttrMask = 0xFF;

class SaveArea;

class Heap : public store::ObjectMaker {
public:
    // Registers itself as the object store's object maker. `out` is
    // standard output (detail lines), `storeerror` the object store's
    // fatal report.
    Heap(platform::Memory& m, memory::Blocks& blocks, store::PidTable& table, store::PidMaker& pids,
         store::ObjectStore& object_store, const base::FatalReport& storeerror,
         base::OutputStream& out);
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    // The save area whose extent heapinit records for the collector.
    void attach_save_area(const SaveArea& area) { save_area_ = &area; }

    // A new object of `size` zero bytes under a fresh PID, written to the
    // 16 bytes at `out`. May collect or stabilise before it returns.
    void newobject(uint16_t size, bool haspids, uint32_t out);
    platform::FarPtr makeobject(const store::Pid& pid, uint16_t size, uint8_t attr, uint8_t mask,
                                uint8_t flags) override;

    // Address of the object's byte 0 (segment:0000).
    platform::FarPtr objaddr(uint32_t object) { return objaddr(pid_at(object)); }
    platform::FarPtr objaddr(const store::Pid& pid) { return entry(resolve(pid)).where(); }
    uint32_t objlinear(const store::Pid& pid) { return objaddr(pid).address(); }
    uint16_t objsize(uint32_t object) { return objsize(pid_at(object)); }
    uint16_t objsize(const store::Pid& pid) { return entry(resolve(pid)).size(); }

    // Where, how large and of which kind an object is, from one lookup (the
    // object is brought in if needed). `where` is valid until the next block request.
    struct View {
        platform::FarPtr where;
        uint16_t size;
        uint8_t attribute;
    };
    View view(uint32_t object);

    // out[0] = the attribute byte, out[1] = 0.
    void getattr(uint32_t object, uint32_t out);
    uint8_t attribute(const store::Pid& pid);
    // The attribute byte becomes `*inout` AND the mask byte; the previous
    // attribute byte is written back into `*inout`.
    void setattr(uint32_t object, uint32_t inout);
    // The same with the byte by value; returns the previous attribute.
    uint8_t setattr(const store::Pid& pid, uint8_t value);
    void makeroot(uint32_t object) { makeroot(pid_at(object)); }
    void makeroot(const store::Pid& pid);
    uint8_t flags(const store::Pid& pid);

    // Copies without checking offset and count against the size: callers
    // keep offset + count (16 for the PID copies) within it.
    void readpid(uint16_t offset, uint32_t object, uint32_t out);
    void writepid(uint16_t offset, uint32_t object, uint32_t in);
    void writebytes(uint16_t count, uint16_t offset, uint32_t object, uint32_t source);
    void readbytes(uint16_t count, uint16_t offset, uint32_t destination, uint32_t object);
    // Copies between an object and C++ memory (no block request).
    void write_host(const store::Pid& pid, uint16_t offset, const void* source, uint16_t count);
    void read_host(const store::Pid& pid, uint16_t offset, void* destination, uint16_t count);

    // Records the save area, seeds the PIDs, empties the PID table.
    void heapinit();
    // The final collection, the write-out of every live object, an empty
    // PID table.
    void heapend();
    bool first_use() const { return first_use_; }

    store::PidTable& table() { return table_; }

private:
    store::Pid pid_at(uint32_t address) const { return store::Pid::read(m_, address); }
    // The entry of the PID, faulting the object in when it is not resident.
    platform::FarPtr resolve(const store::Pid& pid);
    store::EntryRef entry(platform::FarPtr p) const { return store::EntryRef(m_, p); }
    void copy(uint32_t from, uint32_t to, uint16_t count);

    platform::Memory& m_;
    memory::Blocks& blocks_;
    store::PidTable& table_;
    store::PidMaker& pids_;
    store::ObjectStore& object_store_;
    const base::FatalReport& storeerror_;
    base::OutputStream& out_;
    const SaveArea* save_area_ = nullptr;
    bool first_use_ = true;
    std::vector<uint8_t> copy_;  // the bytes of one copy operation
};

}  // namespace objects
