// The structure procedures over the object heap.
#include "objects/structures.h"

#include <algorithm>

#include "linker/param_block.h"

namespace objects {

namespace {
using platform::cpu::AX;
using platform::cpu::DX;

// Far results go back in DX:AX, segment in DX and offset in AX.
void return_address(platform::Machine& machine, platform::FarPtr at) {
    machine.cpu().set(DX, at.seg);
    machine.cpu().set(AX, at.off);
}
}  // namespace

Descriptor Structures::descriptor_at(uint32_t address) const {
    Descriptor d;
    machine_.memory().read_block(address, d.data(), d.size());
    return d;
}

// Compares contents, not addresses: the object's copy is the one formstruct puts at its start, so
// two separate descriptors with equal bytes are the same class.
bool Structures::same_class(uint32_t descriptor, platform::FarPtr object) const {
    const Descriptor want = descriptor_at(descriptor);
    const Descriptor have = descriptor_at(object.address());
    return want == have;
}

// The descriptor is read first because the block size comes from it. setattr and writepid work
// through the PID that newobject leaves at `out`, so they must follow it.
void Structures::formstruct(uint32_t descriptor, uint32_t out) {
    const Descriptor d = descriptor_at(descriptor);
    heap_.newobject(structure_size(d), d[0] != 0, out);
    heap_.setattr(store::Pid::read(machine_.memory(), out), kStructureAttribute);
    // From the descriptor's own address, after the block request.
    heap_.writepid(0, out, descriptor);
}

void Structures::define_procedures(linker::ProcedureTable& table) {
    table.define("_mksdesc", [this] {
        const linker::ParamBlock block(machine_);
        context_.record("MKSDESC", block.address(0));
    });
    // far(2) reads a pointer stored in the block, while address(6) is a place in the block itself,
    // so the new PID lands among the parameters.
    table.define("_formstruct", [this] {
        const linker::ParamBlock block(machine_);
        context_.record("FORMSTRUCT", block.address(0));
        formstruct(block.far(2).address(), block.address(6).address());
    });
    table.define("_wherestruct", [this] {
        const linker::ParamBlock block(machine_);
        context_.record("WHERESTRUCT", block.address(0));
        return_address(machine_, heap_.objaddr(block.far(2).address()));
    });
    // Offset 6 holds a far pointer to a PID on entry and the object's address on return, so it
    // must be resolved before set_far overwrites it.
    table.define("_validstruct", [this] {
        linker::ParamBlock block(machine_);
        const platform::FarPtr at = heap_.objaddr(block.far(6).address());
        context_.record("VALIDSTRUCT", block.address(0));
        if (!same_class(block.far(2).address(), at)) fatal_.saerror("structure class violation");
        block.set_far(6, at);
        return_address(machine_, at);
    });
    // A mismatch gives 0 in AX rather than an error, and here the PID itself lies in the block at
    // offset 6.
    table.define("_isop", [this] {
        const linker::ParamBlock block(machine_);
        context_.record("ISOP", block.address(0));
        const platform::FarPtr at = heap_.objaddr(block.address(6).address());
        machine_.cpu().set(AX, same_class(block.far(2).address(), at) ? 1 : 0);
    });
    table.define("_classid", [this] {
        const linker::ParamBlock block(machine_);
        // The slot holds the object's PID until mkstring writes the name's PID over it, so the
        // descriptor is copied out first.
        const uint32_t slot = block.address(10).address();
        Descriptor d;
        heap_.read_host(store::Pid::read(machine_.memory(), slot), 0, d.data(), kDescriptorSize);
        // The name is at most 12 characters: a longer count stops at the
        // descriptor's end rather than read past the copy.
        const uint8_t length =
            std::min<uint8_t>(uint8_t(std::max<int8_t>(int8_t(d[3]), 0)), kMaxClassName);
        // A count byte of 5 gives five characters, 20 gives 12, and 0xFF, read as -1, an empty
        // string.
        strings_.mkstring(d.data() + 4, slot, length);
    });
    // The 16-byte PIDs lie side by side, hence 2 + 16 = 18. AX is 0 for equal, the reverse of
    // _isop.
    table.define("_comppntr", [this] {
        const linker::ParamBlock block(machine_);
        store::Pid a, b;
        block.read(2, a.bytes.data(), store::kPidSize);
        block.read(18, b.bytes.data(), store::kPidSize);
        machine_.cpu().set(AX, a == b ? 0 : 1);
    });
}

}  // namespace objects
