// The standard procedure table in emulated memory and the stubs it leads to.
//
// The table has room for 100 entries of 24 bytes: a 20-byte NUL-padded name,
// then the entry address (offset word, segment word). The first 99 hold the
// standard procedures in their fixed order; the last is empty. Each distinct
// procedure has one stub (FE 38 lo hi, RETF) in the stub segment; both
// `_iliffeint` entries lead to the same stub. A procedure's C++ routine is
// attached by name with define(); until then its stub reports a run-time
// error naming it ("_writei not built").
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal.h"
#include "platform/machine.h"

namespace linker {

namespace table_layout {
constexpr uint16_t kEntries = 100;
constexpr uint16_t kEntrySize = 24;
constexpr uint16_t kName = 0;
constexpr uint16_t kNameSize = 20;  // at most 19 characters and a zero
constexpr uint16_t kEntryOffset = 20;
constexpr uint16_t kEntrySegment = 22;
constexpr uint16_t kBytes = kEntries * kEntrySize;
}  // namespace table_layout

using Routine = std::function<void()>;

class ProcedureTable {
public:
    // Distinct procedures, hence stubs (99 names, `_iliffeint` twice).
    static constexpr uint16_t kProcedures = 98;
    static constexpr uint16_t kStubBytes = kProcedures * platform::kStubSize;

    // Writes the table at `table` and the stubs from `stub_segment`:0000.
    ProcedureTable(platform::Machine& machine, platform::FarPtr table, uint16_t stub_segment,
                   base::Fatal& fatal);
    ProcedureTable(const ProcedureTable&) = delete;
    ProcedureTable& operator=(const ProcedureTable&) = delete;

    // Attaches the C++ routine of a standard procedure; its stub runs it
    // from now on. Throws std::invalid_argument for a name not in the table.
    void define(std::string_view name, Routine routine);
    bool defined(std::string_view name) const;

    // The first entry, in table order, whose name equals `name` exactly
    // (byte-wise, case-sensitive), read from the table in emulated memory.
    // The empty last entry names no procedure and is never found.
    std::optional<platform::FarPtr> lookup(std::string_view name) const;

    // The stub of a procedure by name (what its entries hold).
    platform::FarPtr entry(std::string_view name) const;
    platform::FarPtr table() const { return table_; }

private:
    struct Procedure {
        std::string name;
        Routine routine;  // empty until defined
    };
    int index_of(std::string_view name) const;

    platform::Machine& machine_;
    base::Fatal& fatal_;
    platform::FarPtr table_;
    uint16_t stub_segment_;
    std::vector<Procedure> procedures_;
};

}  // namespace linker
