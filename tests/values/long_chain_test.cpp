// One chain of 100 000 entries in a table, in a whole run-time system (the
// DOS arena of a 640 KiB PC, the store's files in a scratch folder): far
// more entries and keys than memory holds, so the walks fault them in from
// the store and write everything out again as memory runs short.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/runtime.h"
#include "support/procedure_call.h"
#include "support/scratch_runtime.h"
#include "values/table_layout.h"
#include "values/table_slots.h"
#include "values/values_fixture.h"

namespace values::testing {
namespace {

namespace fs = std::filesystem;
namespace layout = table_layout;

class LongChainTest : public ::testing::Test {
protected:
    static constexpr uint16_t kPidRegister = 0xFFE0;
    static constexpr uint16_t kKept = 0xFE00;   // kept PIDs, up to the PID register
    static constexpr uint16_t kBlock = 0xF000;  // each call's parameter block

    LongChainTest() {
        rt->control().lifecycle.initialise({kPidRegister, stack}, {kPidRegister - 2, stack});
        rt->machine().cpu().set(platform::cpu::SP, kKept);
    }
    ~LongChainTest() override {
        rt->control().lifecycle.terminate();
        fs::remove_all(folder);
    }

    platform::Memory& mem() { return rt->machine().memory(); }
    objects::Heap& heap() { return rt->heap(); }
    uint32_t kept(int i) const { return platform::linear(stack, uint16_t(kKept + 16 * i)); }
    store::Pid pid(uint32_t at) { return store::Pid::read(mem(), at); }
    store::Pid field(const store::Pid& object, uint16_t at) {
        store::Pid p;
        heap().read_host(object, at, p.bytes.data(), 16);
        return p;
    }
    void make_string(const std::string& text, uint32_t at) {
        rt->strings().mkstring(text.data(), at, uint32_t(text.size()));
    }

    // Calls the procedure with its block at SS:kBlock; the block after it.
    std::vector<uint8_t> call(const char* name, const Operands& operands) {
        const std::vector<uint8_t> b = operands.block();
        for (size_t i = 0; i < b.size(); ++i) mem().write8(stack, uint16_t(kBlock + i), b[i]);
        auto& cpu = rt->machine().cpu();
        cpu.set(platform::cpu::SP, kBlock);
        test_support::call_stub(rt->machine(), rt->procedures().entry(name));
        EXPECT_EQ(cpu.sp(), kBlock) << name;
        cpu.set(platform::cpu::SP, kKept);
        std::vector<uint8_t> after(b.size());
        for (size_t i = 0; i < b.size(); ++i) after[i] = mem().read8(stack, uint16_t(kBlock + i));
        return after;
    }
    Slot lookup(const store::Pid& table, const std::string& key) {
        make_string(key, kept(5));
        const auto after = call("_s_lookup", Operands().pid(table).pid(pid(kept(5))));
        Slot s;
        std::copy(after.begin() + 18, after.begin() + 34, s.begin());
        return s;
    }

    fs::path folder = fs::current_path() / "values-scratch" /
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    test_support::ScratchRuntime scratch{folder, "brindle", 0x1000, kKept};
    std::unique_ptr<host::Runtime>& rt = scratch.rt;
    uint16_t& stack = scratch.stack;
};

// The chain is made here entry by entry in the stored format: through the
// procedures, each new key walks the whole chain first, and 100 000 of
// them would cost 5 x 10^9 comparisons. The table keeps R = Q = 1 and a
// count of 0, so the entries below walk the chain and grow nothing.
TEST_F(LongChainTest, AChainOf100000EntriesIsWalkedWithoutRecursion) {
    const int entries = 100000;
    const Slot absent = integer_slot(-1);
    const store::Pid table = store::Pid::from(call("_mcktab", Operands().raw(bytes(absent))).data() + 2);
    table.write(mem(), kept(0));
    for (int i = entries - 1; i >= 0; --i) {
        const std::string text = kPrefix + numbered("", i);
        make_string(text, kept(2));
        heap().newobject(layout::kTabentBytes, true, kept(3));
        const store::Pid e = pid(kept(3));
        heap().setattr(e, layout::kStructureAttribute);
        heap().write_host(e, layout::kTabentDescriptor, layout::kTabentClass.data(), 16);
        heap().writepid(layout::kKey, kept(3), kept(2));
        heap().writepid(layout::kNext, kept(3), kept(1));
        const Slot v = integer_slot(int16_t(i));
        heap().write_host(e, layout::kValue, v.data(), 16);
        uint8_t h[4];
        base::put_le(h, rt->values().tables.tabhash(kept(2)), 4);
        heap().write_host(e, layout::kHash, h, 4);
        e.write(mem(), kept(1));
    }
    // The head into the one bucket in use, row 0 column 0.
    field(field(table, layout::kBuckets), 16).write(mem(), kept(4));
    heap().writepid(16, kept(4), kept(1));
    EXPECT_GT(rt->object_store().counters().stabilisations, 10u);

    make_string(kPrefix + "new", kept(5));
    call("_tab_insi", Operands().pid(table).pid(pid(kept(5))).word(7));
    make_string(kPrefix + "50000", kept(5));
    call("_tab_insp", Operands().pid(table).pid(pid(kept(5))).raw(std::vector<uint8_t>(16)));
    EXPECT_EQ(lookup(table, kPrefix + "99999"), integer_slot(int16_t(99999)));
    EXPECT_EQ(lookup(table, kPrefix + "50000"), absent);
    EXPECT_EQ(lookup(table, kPrefix + "50001"), integer_slot(int16_t(50001)));
    EXPECT_EQ(lookup(table, kPrefix + "new"), integer_slot(7));
    uint8_t count[4];
    heap().read_host(table, layout::kCount, count, 4);
    EXPECT_EQ(base::get_le(count, 4), 1u);
}

}  // namespace
}  // namespace values::testing
