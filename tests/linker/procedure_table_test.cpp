// The standard procedure table as 8086 code and the linker see it in
// emulated memory, its lookup, and the stubs it leads to.
#include "linker/procedure_table.h"

#include "linker/linker_fixture.h"
#include "linker/procedure_names.h"

namespace linker::testing {
namespace {

using namespace table_layout;

// An entry starts at e * kEntrySize in kDataSeg and holds a name of at most kNameSize bytes,
// padded with zeros, and a far pointer at kEntryOffset.
TEST_F(LinkerTest, TableHoldsTheNamesInOrderAndAnEmptyLastEntry) {
    auto& mem = m.memory();
    for (uint16_t e = 0; e < kEntries; ++e) {
        const uint16_t at = uint16_t(e * kEntrySize);
        std::string name;
        // The size bound is needed for a name that fills its field, since such a name has no zero
        // to stop at.
        for (uint16_t k = 0; k < kNameSize && mem.read8(kDataSeg, uint16_t(at + k)); ++k)
            name.push_back(char(mem.read8(kDataSeg, uint16_t(at + k))));
        for (uint16_t k = uint16_t(name.size()); k < kNameSize; ++k)
            EXPECT_EQ(mem.read8(kDataSeg, uint16_t(at + k)), 0) << "padding of entry " << e;
        const platform::FarPtr entry = mem.read_far(kDataSeg, uint16_t(at + kEntryOffset));
        // The last entry is checked apart from the others: its name and pointer must both be zero,
        // and kProcedureNames is not indexed for it.
        if (e == 99) {
            EXPECT_EQ(name, "");
            EXPECT_EQ(entry, (platform::FarPtr{0, 0}));
        } else {
            EXPECT_EQ(name, kProcedureNames[e]) << "entry " << e + 1;
            EXPECT_EQ(entry, table.entry(name));
        }
    }
    // One name stands at both index 40 and index 67. A stub is found by name alone, so the two
    // entries must hold the same far pointer.
    EXPECT_EQ(std::string(kProcedureNames[40]), "_iliffeint");
    EXPECT_EQ(std::string(kProcedureNames[67]), "_iliffeint");
    EXPECT_EQ(mem.read_far(kDataSeg, 40 * kEntrySize + kEntryOffset),
              mem.read_far(kDataSeg, 67 * kEntrySize + kEntryOffset));
}

TEST_F(LinkerTest, EveryProcedureHasItsOwnFarStub) {
    std::vector<platform::FarPtr> seen;
    for (std::string_view name : kProcedureNames) {
        const platform::FarPtr at = table.entry(name);
        const auto b = read(at.seg, at.off, platform::kStubSize);
        EXPECT_EQ(b[0], 0xFE);
        EXPECT_EQ(b[1], 0x38);
        EXPECT_EQ(b[4], 0xCB) << name;  // RETF
        // The second visit of _iliffeint is let through without being added again, while a
        // repeated stub under another name fails. Should the first visit share a stub with an
        // earlier procedure, it would be skipped here too, but seen would then end one short and
        // the count after the loop would fail.
        if (name != "_iliffeint" || std::find(seen.begin(), seen.end(), at) == seen.end()) {
            EXPECT_EQ(std::find(seen.begin(), seen.end(), at), seen.end()) << name;
            seen.push_back(at);
        }
    }
    EXPECT_EQ(seen.size(), size_t(ProcedureTable::kProcedures));
}

TEST_F(LinkerTest, LookupIsExactAndFindsTheFirstEntry) {
    struct Case {
        const char* name;
        const char* found;  // the procedure it resolves to, or nullptr
    };
    const Case cases[] = {
        {"_LN", "_LN"},
        {"_read_a_line", "_read_a_line"},
        {"_iliffeint", "_iliffeint"},
        {"Returncode", "Returncode"},
        {"_writei", "_writei"},
        {"_WRITEI", nullptr},       // case matters
        {"_ln", nullptr},
        {"_writ", nullptr},         // a prefix is not a match
        {"_writeix", nullptr},      // nor is a longer name
        {"", nullptr},              // the empty last entry names nothing
        {"_read_a_line_longer_than_19", nullptr},
    };
    for (const Case& c : cases) {
        const auto got = table.lookup(c.name);
        if (c.found) {
            // An assertion, not an expectation, because the next line dereferences the result and
            // must not run on an empty one.
            ASSERT_TRUE(got) << c.name;
            EXPECT_EQ(*got, table.entry(c.found)) << c.name;
        } else {
            EXPECT_FALSE(got) << c.name;
        }
    }
}

TEST_F(LinkerTest, LookupReadsTheTableInMemory) {
    // 8086 code can see the table; a changed entry is what the linker uses.
    const uint16_t at = 27 * kEntrySize;  // _writei
    // The pointer is written offset first, straight into emulated memory. A lookup answered from a
    // copy kept on the C++ side would still return the old stub.
    m.memory().write_far(kDataSeg, at + kEntryOffset, {0x1234, 0x5678});
    EXPECT_EQ(table.lookup("_writei"), (platform::FarPtr{0x1234, 0x5678}));
}

TEST_F(LinkerTest, UndefinedProcedureReportsThatItIsNotBuilt) {
    // A procedure without a routine still has a stub to enter; doing so reports the name and
    // throws.
    EXPECT_THROW(enter_stub(table.entry("_writei")), Reported);
    ASSERT_EQ(fatal.messages.size(), 1u);
    EXPECT_EQ(fatal.messages[0], "_writei not built");
    EXPECT_FALSE(table.defined("_writei"));
}

TEST_F(LinkerTest, DefinedProcedureRunsItsRoutine) {
    int calls = 0;
    // Routines are attached by name, so the stub reached through entry() and the one reached
    // through lookup() both run this one, giving two calls.
    table.define("_iliffeint", [&] { ++calls; });
    EXPECT_TRUE(table.defined("_iliffeint"));
    enter_stub(table.entry("_iliffeint"));
    enter_stub(*table.lookup("_iliffeint"));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(fatal.messages.empty());
    EXPECT_THROW(table.define("_nosuch", [] {}), std::invalid_argument);
}

}  // namespace
}  // namespace linker::testing
