// Building the standard procedure table and its stubs, and looking names up
// in it as the linker does: a linear search with a full comparison.
#include "linker/procedure_table.h"

#include <stdexcept>

#include "linker/procedure_names.h"

namespace linker {

using namespace table_layout;
using platform::FarPtr;

// One pass over the names fills the table and registers the stubs. A procedure's index in
// procedures_ fixes its stub's offset, index * kStubSize, so elements are never removed or
// reordered.
ProcedureTable::ProcedureTable(platform::Machine& machine, FarPtr table, uint16_t stub_segment,
                               base::Fatal& fatal)
    : machine_(machine), fatal_(fatal), table_(table), stub_segment_(stub_segment) {
    auto& memory = machine_.memory();
    // The zeros end and pad each name written below, and leave the last entry with an empty name,
    // which lookup() skips.
    for (uint16_t i = 0; i < kBytes; ++i) memory.write8(table_.seg, uint16_t(table_.off + i), 0);

    procedures_.reserve(kProcedures);
    for (size_t e = 0; e < kProcedureNames.size(); ++e) {
        std::string_view name = kProcedureNames[e];
        // A repeated name finds its earlier index, so both of its entries receive the same stub
        // address.
        int index = index_of(name);
        if (index < 0) {
            index = int(procedures_.size());
            procedures_.push_back({std::string(name), {}});
            // The routine is looked up at each call, so define() may come later.
            machine_.add_stub(stub_segment_, uint16_t(index * platform::kStubSize),
                              std::string(name), [this, index] {
                                  // The stub holds `this` and an index, so the table must stay
                                  // alive while emulated code can reach its stubs.
                                  Procedure& p = procedures_[size_t(index)];
                                  if (!p.routine) fatal_.saerror(p.name + " not built");
                                  p.routine();
                              },
                              platform::StubReturn::Far);
        }
        // Entry 67, for example, starts 67 * 24 = 1608 bytes into the table.
        const uint16_t at = uint16_t(table_.off + e * kEntrySize);
        for (size_t k = 0; k < name.size(); ++k)
            memory.write8(table_.seg, uint16_t(at + kName + k), uint8_t(name[k]));
        memory.write16(table_.seg, uint16_t(at + kEntryOffset),
                       uint16_t(index * platform::kStubSize));
        memory.write16(table_.seg, uint16_t(at + kEntrySegment), stub_segment_);
    }
    // Catches a name list whose distinct names disagree with kProcedures, from which kStubBytes is
    // computed.
    if (procedures_.size() != kProcedures) throw std::logic_error("procedure count");
}

int ProcedureTable::index_of(std::string_view name) const {
    for (size_t i = 0; i < procedures_.size(); ++i)
        if (procedures_[i].name == name) return int(i);
    return -1;
}

// Defining a name again replaces its routine; the stub address in the table stays the same.
void ProcedureTable::define(std::string_view name, Routine routine) {
    int index = index_of(name);
    if (index < 0) throw std::invalid_argument("no standard procedure " + std::string(name));
    procedures_[size_t(index)].routine = std::move(routine);
}

bool ProcedureTable::defined(std::string_view name) const {
    int index = index_of(name);
    return index >= 0 && bool(procedures_[size_t(index)].routine);
}

std::optional<FarPtr> ProcedureTable::lookup(std::string_view name) const {
    const auto& memory = machine_.memory();
    for (uint16_t e = 0; e < kEntries; ++e) {
        const uint16_t at = uint16_t(table_.off + e * kEntrySize);
        // Without this an empty `name` would match the empty entry at its first zero and return
        // its zeroed address.
        if (memory.read8(table_.seg, at) == 0) continue;  // the empty entry
        size_t k = 0;
        for (; k < kNameSize; ++k) {
            uint8_t c = memory.read8(table_.seg, uint16_t(at + kName + k));
            // Past its end `name` counts as zero, so "_read" fails against "_readr" at k = 5,
            // where the table holds 'r'.
            uint8_t want = k < name.size() ? uint8_t(name[k]) : 0;
            if (c != want) break;
            if (c == 0) return memory.read_far(table_.seg, uint16_t(at + kEntryOffset));
        }
    }
    return std::nullopt;
}

// Computed from the index, not read from emulated memory, so unlike lookup() it does not see
// changes made to the table there.
FarPtr ProcedureTable::entry(std::string_view name) const {
    int index = index_of(name);
    if (index < 0) throw std::invalid_argument("no standard procedure " + std::string(name));
    return {uint16_t(index * platform::kStubSize), stub_segment_};
}

}  // namespace linker
