// The vector procedures over their parameter blocks (offsets from the first
// byte above the return address; +0 is the leading word, never read):
//
//   _iliffeint   +2, +4 two words not read, +6 fill, +8 U, +10 L
//   _iliffereal  +2, +4 not read, +6..+13 fill, +14 U, +16 L
//   _iliffepntr  +2, +4 not read, +6..+21 fill, +22 U, +24 L
//   _makevec     +2 N, +4 E, +6 the values (eN lowest), L at +6 + N x E
//   _subvib      +2 index, +4..+19 vector; element to +18..+19 and AX
//   _subvassib   +2 value, +4 index, +6..+21 vector
//   _subvr       +2 index, +4..+19 vector; element to +12..+19
//   _subvassr    +2..+9 value, +10 index, +12..+27 vector
//   _subvp       +2 index, +4..+19 vector; element to +4..+19
//   _subvassp    +2..+17 value, +18 index, +20..+35 vector
//   _lwbop       +2..+17 vector; L in AX
//   _upbop       +2..+17 vector; U in DX:AX
#include "values/vector_procedures.h"

#include "linker/param_block.h"
#include "values/vector_layout.h"

namespace values {

namespace {
using platform::cpu::AX;
using platform::cpu::DX;
constexpr uint16_t kMakevecCount = 2;
constexpr uint16_t kMakevecSize = 4;
constexpr uint16_t kMakevecValues = 6;
}  // namespace

void VectorProcedures::define(linker::ProcedureTable& table) {
    table.define("_makevec", [this] { makevec(); });
    table.define("_iliffeint", [this] { iliffeint(); });
    table.define("_iliffereal", [this] { iliffereal(); });
    table.define("_iliffepntr", [this] { iliffepntr(); });
    table.define("_subvib", [this] { subvib(); });
    table.define("_subvr", [this] { subvr(); });
    table.define("_subvp", [this] { subvp(); });
    table.define("_subvassib", [this] { subvassib(); });
    table.define("_subvassr", [this] { subvassr(); });
    table.define("_subvassp", [this] { subvassp(); });
    table.define("_lwbop", [this] { lwbop(); });
    table.define("_upbop", [this] { upbop(); });
}

void VectorProcedures::from_block(uint16_t at, uint32_t to, uint16_t n) {
    const linker::ParamBlock block(s_.machine);
    auto& m = s_.machine.memory();
    for (uint16_t i = 0; i < n; ++i) m.write8((to + i) & platform::kAddressMask, block.byte(uint16_t(at + i)));
}

void VectorProcedures::to_block(uint32_t from, uint16_t at, uint16_t n) {
    linker::ParamBlock block(s_.machine);
    const auto& m = s_.machine.memory();
    for (uint16_t i = 0; i < n; ++i) block.set_byte(uint16_t(at + i), m.read8((from + i) & platform::kAddressMask));
}

void VectorProcedures::iliffe(uint16_t element_size, const char* context, uint16_t fill,
                              uint16_t upper, uint16_t lower) {
    const linker::ParamBlock block(s_.machine);
    if (*context) s_.context.record(context, block.address(0));
    const int16_t l = block.integer(lower);
    const int32_t count = int32_t(block.integer(upper)) + 1 - l;
    const uint32_t where = s_.pid_register();
    vectors_.mkvector(l, count, element_size, where);
    // The fill stays in the parameter block (a pointer fill is thereby
    // scanned) until the object exists; its address is taken only now.
    const uint32_t data = s_.heap.objaddr(where).address();
    for (int32_t k = 0; k < count; ++k)
        from_block(fill, data + vector_layout::header_size(element_size) + uint32_t(k) * element_size,
                   element_size);
}

void VectorProcedures::makevec() {
    const linker::ParamBlock block(s_.machine);
    const int16_t count = block.integer(kMakevecCount);
    const int16_t size = block.integer(kMakevecSize);
    if (!vector_layout::code_of(size)) s_.fatal.saerror("illegal element size");
    const uint16_t e = uint16_t(size);
    // With a negative count no values lie below L; the count is refused
    // by mkvector.
    const uint16_t values_bytes = uint16_t(count > 0 ? int32_t(count) * e : 0);
    const int16_t lower = block.integer(uint16_t(kMakevecValues + values_bytes));
    const uint32_t where = s_.pid_register();
    vectors_.mkvector(lower, count, e, where);
    const uint32_t data = s_.heap.objaddr(where).address() + vector_layout::header_size(e);
    // e1 lies highest: element L + k takes the value k places below it.
    for (int32_t k = 0; k < count; ++k)
        from_block(uint16_t(kMakevecValues + (count - 1 - k) * e), data + uint32_t(k) * e, e);
}

void VectorProcedures::subvib() {
    const linker::ParamBlock block(s_.machine);
    s_.context.record("SUBVIB", block.address(0));
    const uint32_t at = vectors_.element(block.address(4).address(), block.integer(2), 2);
    to_block(at, 18, 2);
    s_.machine.cpu().set(AX, block.word(18));
}

void VectorProcedures::subvr() {
    const linker::ParamBlock block(s_.machine);
    const uint32_t at = vectors_.element(block.address(4).address(), block.integer(2), 8);
    to_block(at, 12, 8);
}

void VectorProcedures::subvp() {
    const linker::ParamBlock block(s_.machine);
    s_.context.record("SUBVP", block.address(0));
    const uint32_t at = vectors_.element(block.address(4).address(), block.integer(2), 16);
    to_block(at, 4, 16);
}

void VectorProcedures::subvassib() {
    const linker::ParamBlock block(s_.machine);
    const uint32_t at = vectors_.element(block.address(6).address(), block.integer(4), 2);
    from_block(2, at, 2);
}

void VectorProcedures::subvassr() {
    const linker::ParamBlock block(s_.machine);
    const uint32_t at = vectors_.element(block.address(12).address(), block.integer(10), 8);
    // The whole double: a real element has 8 bytes of room.
    from_block(2, at, 8);
}

void VectorProcedures::subvassp() {
    const linker::ParamBlock block(s_.machine);
    const uint32_t at = vectors_.element(block.address(20).address(), block.integer(18), 16);
    from_block(2, at, 16);
}

void VectorProcedures::lwbop() {
    const linker::ParamBlock block(s_.machine);
    s_.machine.cpu().set(AX, uint16_t(vectors_.lower_bound(block.address(2).address())));
}

void VectorProcedures::upbop() {
    const linker::ParamBlock block(s_.machine);
    // The sign extension of the bound's low 16 bits.
    const int32_t upper = int16_t(vectors_.upper_bound(block.address(2).address()));
    s_.machine.cpu().set(AX, uint16_t(upper));
    s_.machine.cpu().set(DX, uint16_t(uint32_t(upper) >> 16));
}

}  // namespace values
