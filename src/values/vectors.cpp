// The vector operations over the object heap.
#include "values/vectors.h"

#include <algorithm>
#include <cstdio>

#include "base/little_endian.h"

#include "values/vector_layout.h"

namespace values {

namespace layout = vector_layout;

namespace {
// The low 16 bits of the lower-bound field of the vector at `at`.
int16_t lower_bound_at(const platform::Memory& m, platform::FarPtr at) {
    return int16_t(m.read16(at.seg, uint16_t(at.off + layout::kLowerBound)));
}
}  // namespace

void Vectors::mkvector(int16_t lower, int32_t count, uint16_t element_size, uint32_t where) {
    if (count < 0) bounds_fault(lower + count - 1, lower - 1, lower - 1);
    // Passed on as the largest 16-bit size when beyond it, so the heap's
    // size check refuses it instead of seeing a wrapped small size.
    const int32_t size = std::min<int32_t>(layout::object_size(count, element_size), 0xFFFF);
    heap_.newobject(uint16_t(size), element_size == 16 && count > 0, where);
    const store::Pid pid = store::Pid::read(m_, where);
    heap_.setattr(pid, layout::attribute_of(element_size));
    uint8_t bound[4];
    base::put_le(bound, uint32_t(int32_t(lower)), 4);
    heap_.write_host(pid, layout::kLowerBound, bound, sizeof bound);
}

uint16_t Vectors::elemsize(uint32_t vector) {
    return layout::element_size_of(heap_.attribute(store::Pid::read(m_, vector)));
}

int32_t Vectors::veclength(uint32_t vector) {
    const objects::Heap::View v = heap_.view(vector);
    return layout::element_count(v.size, layout::element_size_of(v.attribute));
}

int16_t Vectors::lower_bound(uint32_t vector) {
    return lower_bound_at(m_, heap_.objaddr(vector));
}

int32_t Vectors::upper_bound(uint32_t vector) {
    // One lookup for the bound, the size and the kind.
    const objects::Heap::View v = heap_.view(vector);
    return lower_bound_at(m_, v.where) + layout::element_count(v.size, layout::element_size_of(v.attribute)) - 1;
}

uint32_t Vectors::element(uint32_t vector, int16_t index, uint16_t access) {
    // One lookup gives the kind, size and place: nothing after it can
    // request a block, so the place stays valid.
    const objects::Heap::View v = heap_.view(vector);
    const uint16_t e = layout::element_size_of(v.attribute);
    const int32_t lower = lower_bound_at(m_, v.where);
    const int32_t size = v.size;
    const int32_t upper = lower + layout::element_count(size, e) - 1;
    if (index < lower || index > upper) bounds_fault(index, lower, upper);
    if (layout::element_offset(index, lower, e) + access > size) bounds_fault(index, lower, index - 1);
    return v.where.address() + layout::element_offset(index, lower, e);
}

void Vectors::bounds_fault(int32_t index, int32_t lower, int32_t upper) {
    char detail[40];
    if (index < lower)
        std::snprintf(detail, sizeof detail, "\n%d < %d\n", int(index), int(lower));
    else
        std::snprintf(detail, sizeof detail, "\n%d > %d\n", int(index), int(upper));
    fatal_.after(out_, detail, "array bounds fault");
}

}  // namespace values
