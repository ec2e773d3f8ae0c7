// The object heap over the PID table and the object store.
#include "objects/heap.h"

#include <algorithm>
#include <string>
#include <vector>

#include "objects/save_area.h"

namespace objects {

Heap::Heap(platform::Memory& m, memory::Blocks& blocks, store::PidTable& table,
           store::PidMaker& pids, store::ObjectStore& object_store,
           const base::FatalReport& storeerror, base::OutputStream& out)
    : m_(m),
      blocks_(blocks),
      table_(table),
      pids_(pids),
      object_store_(object_store),
      storeerror_(storeerror),
      out_(out) {
    object_store_.set_object_maker(*this);
}

platform::FarPtr Heap::resolve(const store::Pid& pid) {
    const platform::FarPtr e = table_.pidlookup(pid);
    return e != platform::FarPtr{} ? e : object_store_.faultin(pid);
}

void Heap::newobject(uint16_t size, bool haspids, uint32_t out) {
    if (first_use_) heapinit();
    pids_.newpid().write(m_, out);
    // Read back from `out`: the PID lives there, not here, across the
    // block requests makeobject makes.
    makeobject(pid_at(out), size, 0, kNewAttrMask, haspids ? store::kFlagHaspids : 0);
}

platform::FarPtr Heap::makeobject(const store::Pid& pid, uint16_t size, uint8_t attr, uint8_t mask,
                                  uint8_t flags) {
    if (size == 0 || size > kMaxObjectSize) {
        out_.printf("size = %u ", unsigned(size));
        storeerror_(" illegal object size");
    }
    const platform::FarPtr block = blocks_.claimblock(size);
    // pidinsert may collect: the new block is not in the table yet, so it
    // is neither scanned nor freed by that collection. The entry it makes
    // holds the PID already.
    store::EntryRef e(m_, table_.pidinsert(pid));
    e.set_size(size);
    e.set_where(block);
    e.set_attr(attr);
    e.set_attrmask(mask);
    e.set_flags(flags);
    // Object blocks are DOS blocks of conventional memory, below the
    // device floor: plain RAM that may be written directly.
    std::fill_n(m_.ram() + block.address(), size, uint8_t(0));
    return e.address();
}

void Heap::getattr(uint32_t object, uint32_t out) {
    m_.write8(out, attribute(pid_at(object)));
    m_.write8(out + 1, 0);
}

Heap::View Heap::view(uint32_t object) {
    const store::EntryRef e = entry(resolve(pid_at(object)));
    return {e.where(), e.size(), e.attr()};
}

uint8_t Heap::attribute(const store::Pid& pid) { return entry(resolve(pid)).attr(); }

void Heap::setattr(uint32_t object, uint32_t inout) {
    m_.write8(inout, setattr(pid_at(object), m_.read8(inout)));
}

uint8_t Heap::setattr(const store::Pid& pid, uint8_t value) {
    store::EntryRef e = entry(resolve(pid));
    const uint8_t old = e.attr();
    e.set_attr(uint8_t(value & e.attrmask()));
    return old;
}

void Heap::makeroot(const store::Pid& pid) {
    store::EntryRef e = entry(resolve(pid));
    e.set_flags(uint8_t(e.flags() | store::kFlagRoot));
}

uint8_t Heap::flags(const store::Pid& pid) { return entry(resolve(pid)).flags(); }

void Heap::readpid(uint16_t offset, uint32_t object, uint32_t out) {
    readbytes(store::kPidSize, offset, out, object);
}

void Heap::writepid(uint16_t offset, uint32_t object, uint32_t in) {
    writebytes(store::kPidSize, offset, object, in);
}

void Heap::writebytes(uint16_t count, uint16_t offset, uint32_t object, uint32_t source) {
    // Resolving may fault the object in (a block request): the source is
    // read only afterwards.
    const uint32_t at = objaddr(object).address() + offset;
    copy(source, at, count);
}

void Heap::readbytes(uint16_t count, uint16_t offset, uint32_t destination, uint32_t object) {
    const uint32_t at = objaddr(object).address() + offset;
    copy(at, destination, count);
}

void Heap::copy(uint32_t from, uint32_t to, uint16_t count) {
    // Through a buffer, so overlapping ranges copy as a whole.
    copy_.resize(count);
    m_.read_block(from, copy_.data(), count);
    m_.write_block(to, copy_.data(), count);
}

void Heap::write_host(const store::Pid& pid, uint16_t offset, const void* source, uint16_t count) {
    m_.write_block(objaddr(pid).address() + offset, source, count);
}

void Heap::read_host(const store::Pid& pid, uint16_t offset, void* destination, uint16_t count) {
    m_.read_block(objaddr(pid).address() + offset, destination, count);
}

void Heap::heapinit() {
    if (save_area_) object_store_.set_save_area(save_area_->low(), save_area_->high());
    first_use_ = false;
    pids_.seedpids();
    table_.pidtableinit();
}

void Heap::heapend() {
    object_store_.collect(store::kFinalCollection);
    object_store_.stabilise();
    table_.pidclear();
}

}  // namespace objects
