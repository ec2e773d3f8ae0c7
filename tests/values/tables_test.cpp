// The table procedures through their stubs: the records and bucket array a
// new table is made of, the hash, the growth sequence, replacing, removing
// and nil values, the integer and real slots, chains that share a bucket,
// the error contexts, and tables that live through collections and
// stabilisations inside the calls.
#include <array>
#include <cmath>
#include <cstring>

#include "values/table_layout.h"
#include "values/table_slots.h"
#include "values/values_fixture.h"

namespace values::testing {
namespace {

namespace layout = table_layout;

class TablesTest : public ValuesTest {
protected:
    // PID slots between the stack pointer (FF00h between calls, F000h in
    // them) and the PID register, so the collector's scan covers them
    // during the calls and between them, as a program's own stack would.
    static constexpr uint16_t kKept = 0xFF10;
    static constexpr int kKeptSlots = 12;  // up to the line cell at FFEEh
    uint32_t kept(int i) const { return platform::linear(kStackSegment, uint16_t(kKept + 16 * i)); }

    TablesTest() { fatal.terminated = true; }  // reports only, no termination

    // A key string in kept slot i.
    store::Pid key(int i, const std::string& text) {
        strings.mkstring(text.data(), kept(i), uint32_t(text.size()));
        return pid(kept(i));
    }
    // `_mcktab` with `default_slot`; the table's PID, also in kept slot 0.
    store::Pid mcktab(const Slot& default_slot = {}) {
        EXPECT_EQ(call("_mcktab", Operands().raw(bytes(default_slot))), "");
        block_pid(2).write(mem(), kept(0));
        return block_pid(2);
    }
    std::string insp(const store::Pid& t, const store::Pid& k, const Slot& v) {
        return call("_tab_insp", Operands().pid(t).pid(k).raw(bytes(v)));
    }
    std::string insi(const store::Pid& t, const store::Pid& k, int16_t v) {
        return call("_tab_insi", Operands().pid(t).pid(k).word(v));
    }
    // The slot `_s_lookup` yields for the key.
    Slot lookup(const store::Pid& t, const store::Pid& k) {
        EXPECT_EQ(call("_s_lookup", Operands().pid(t).pid(k)), "");
        Slot s;
        const auto b = block(18, 16);
        std::copy(b.begin(), b.end(), s.begin());
        return s;
    }

    store::Pid field(const store::Pid& object, uint16_t at) {
        store::Pid p;
        heap.read_host(object, at, p.bytes.data(), 16);
        return p;
    }
    int32_t count(const store::Pid& t) {
        uint8_t c[4];
        heap.read_host(t, layout::kCount, c, 4);
        return int32_t(base::get_le(c, 4));
    }
    // Pointer element i of a vector.
    store::Pid element(const store::Pid& v, int i) { return field(v, uint16_t(16 + 16 * i)); }
    int32_t upper(const store::Pid& v) {
        v.write(mem(), cell(9));
        return values.vectors.upper_bound(cell(9));
    }
    // R and Q of the table's bucket array.
    std::pair<int32_t, int32_t> sizes(const store::Pid& t) {
        const store::Pid buckets = field(t, layout::kBuckets);
        return {upper(buckets), upper(element(buckets, 0))};
    }
    // The keys of the chain of bucket (r, c), as texts, in chain order.
    std::vector<std::string> chain(const store::Pid& t, uint32_t r, uint32_t c) {
        std::vector<std::string> keys;
        store::Pid e = element(element(field(t, layout::kBuckets), int(r)), int(c));
        for (; !e.nil(); e = field(e, layout::kNext)) keys.push_back(text_of(field(e, layout::kKey)));
        return keys;
    }
    uint32_t hash_of(const std::string& text) {
        strings.mkstring(text.data(), kept(11), uint32_t(text.size()));
        return values.tables.tabhash(kept(11));
    }
};

TEST_F(TablesTest, EveryTableProcedureIsAttached) {
    for (const char* name : {"_mcktab", "_inittab", "_tab_insp", "_tab_insi", "_tab_insr", "_s_lookup",
                             "_plusr", "_minusr", "_timesr", "_divr", "_negopr", "_compopr",
                             "_float_top", "_float_lower"})
        EXPECT_TRUE(procedures.defined(name)) << name;
}

TEST_F(TablesTest, TabhashReadsTheLowerBoundAndAtMost44Characters) {
    struct Case {
        std::string key;
        uint32_t hash;
    } cases[] = {{"", 27}, {"a", 178}, {"abc", 1995}};
    for (const Case& c : cases) EXPECT_EQ(hash_of(c.key), c.hash) << c.key;
    // Characters are signed bytes: 0E9h counts as -23.
    EXPECT_EQ(hash_of("\xE9"), 27u * 3 - 23);
    EXPECT_EQ(hash_of(kPrefix + "one"), hash_of(kPrefix + "two"));
    EXPECT_NE(hash_of(kPrefix.substr(1) + "1"), hash_of(kPrefix.substr(1) + "2"));
}

TEST_F(TablesTest, ANewTableIsATableRecordOverATwoByTwoBucketArray) {
    const Slot d = integer_slot(-7);
    const store::Pid t = mcktab(d);
    EXPECT_EQ(heap.objsize(t), 52);
    EXPECT_EQ(heap.attribute(t), 0x18);
    EXPECT_EQ(heap.flags(t), store::kFlagHaspids);
    std::vector<uint8_t> head = bytes_of(t);
    head.resize(16);
    EXPECT_EQ(head, (std::vector<uint8_t>{3, 0, 1, 10, 'T', 'a', 'b', 'l', 'e', '(', '*', '*', 'p', 'n', 't', 0}));
    EXPECT_EQ(slot_of(field(t, layout::kDefault)), d);
    EXPECT_EQ(count(t), 0);

    const store::Pid buckets = field(t, layout::kBuckets);
    EXPECT_EQ(bytes_of(buckets).size(), 48u);  // pointers 0..1
    EXPECT_EQ(heap.attribute(buckets), 0x10);
    EXPECT_EQ(bytes_of(buckets)[0], 0);  // lower bound 0
    const store::Pid row0 = element(buckets, 0), row1 = element(buckets, 1);
    EXPECT_NE(row0, row1);
    for (const store::Pid& row : {row0, row1}) {
        EXPECT_EQ(upper(row), 1);
        EXPECT_TRUE(element(row, 0).nil() && element(row, 1).nil());
    }
    EXPECT_EQ(sizes(t), (std::pair<int32_t, int32_t>{1, 1}));
    // The rows were made through the PID register, which keeps the last.
    EXPECT_EQ(registered(), row1);
    EXPECT_EQ(context.name(), "table");
    // A key not in it yields the default.
    EXPECT_EQ(lookup(t, key(1, "absent")), d);
    EXPECT_EQ(context.name(), "end of s lookup");
}

TEST_F(TablesTest, TheTableGrowsAfterItsCountPassesItsBuckets) {
    // (R, Q, count) after each new key: the growth follows the third key
    // (count 2 > 1 x 1), then the 4th, 6th, 10th, 18th, 34th and 66th.
    struct Expected {
        int keys;
        int32_t rows, columns;
    } expected[] = {{1, 1, 1}, {2, 1, 1}, {3, 2, 1}, {4, 2, 2}, {5, 2, 2}, {6, 4, 2},
                    {9, 4, 2}, {10, 4, 4}, {17, 4, 4}, {18, 8, 4}, {33, 8, 4}, {34, 8, 8},
                    {65, 8, 8}, {66, 16, 8}};
    const store::Pid t = mcktab();
    size_t next = 0;
    for (int n = 1; n <= 66; ++n) {
        ASSERT_EQ(insi(t, key(1, numbered("k", n)), int16_t(n)), "");
        EXPECT_EQ(count(t), n) << n;
        if (expected[next].keys != n) continue;
        EXPECT_EQ(sizes(t), (std::pair<int32_t, int32_t>{expected[next].rows, expected[next].columns})) << n;
        ++next;
    }
    EXPECT_EQ(next, std::size(expected));
    // The last growth made its rows through the PID register too.
    const store::Pid buckets = field(t, layout::kBuckets);
    EXPECT_EQ(registered(), element(buckets, 16));
    // The growth's walk ends at the old array's last (empty) bucket.
    EXPECT_EQ(context.name(), " TAB_INSP 9");
    for (int n = 1; n <= 66; ++n)
        EXPECT_EQ(lookup(t, key(1, numbered("k", n))), integer_slot(int16_t(n))) << n;
}

TEST_F(TablesTest, EveryKeyLivesInTheBucketOfItsHash) {
    const store::Pid t = mcktab();
    for (int n = 1; n <= 40; ++n) ASSERT_EQ(insi(t, key(1, numbered("key", n)), 1), "");
    const auto [rows, columns] = sizes(t);
    size_t seen = 0;
    for (int n = 1; n <= 40; ++n) {
        const std::string k = numbered("key", n);
        const auto b = table_hash::bucket_of(hash_of(k), uint32_t(rows), uint32_t(columns));
        const auto keys = chain(t, b.row, b.column);
        EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
    }
    // Row R and column Q stay empty.
    const store::Pid buckets = field(t, layout::kBuckets);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const size_t n = chain(t, uint32_t(r), uint32_t(c)).size();
            if (r == rows || c == columns) {
                EXPECT_EQ(n, 0u) << r << "," << c;
            }
            seen += n;
        }
    EXPECT_EQ(seen, 40u);
    EXPECT_EQ(upper(element(buckets, rows)), columns);
}

TEST_F(TablesTest, ReplacingRemovingAndNilValues) {
    const Slot d = integer_slot(99);
    const store::Pid t = mcktab(d);
    for (const char* k : {"a", "b", "c", "d"}) ASSERT_EQ(insi(t, key(1, k), 1), "");
    ASSERT_EQ(sizes(t), (std::pair<int32_t, int32_t>{2, 2}));
    ASSERT_EQ(count(t), 4);
    // Replacing changes neither the count nor the sizes.
    ASSERT_EQ(insi(t, key(1, "b"), 5), "");
    EXPECT_EQ(count(t), 4);
    EXPECT_EQ(lookup(t, key(1, "b")), integer_slot(5));
    // Entering the integer 0 keeps the entry: its slot is not nil.
    ASSERT_EQ(insi(t, key(1, "c"), 0), "");
    EXPECT_EQ(lookup(t, key(1, "c")), integer_slot(0));

    // Entering nil removes the entry; the count stays until the next growth.
    ASSERT_EQ(insp(t, key(1, "a"), Slot{}), "");
    EXPECT_EQ(lookup(t, key(1, "a")), d);
    EXPECT_EQ(count(t), 4);
    ASSERT_EQ(insi(t, key(1, "e"), 6), "");
    EXPECT_EQ(count(t), 5);
    // The next entry finds 5 > 2 x 2: the growth recounts what is linked,
    // b, c, d, e and f.
    ASSERT_EQ(insi(t, key(1, "f"), 7), "");
    EXPECT_EQ(sizes(t), (std::pair<int32_t, int32_t>{4, 2}));
    EXPECT_EQ(count(t), 5);
    EXPECT_EQ(lookup(t, key(1, "a")), d);

    // Nil under a new key makes an entry that holds nil.
    ASSERT_EQ(insp(t, key(1, "n"), Slot{}), "");
    EXPECT_EQ(count(t), 6);
    EXPECT_EQ(lookup(t, key(1, "n")), Slot{});
    // A key equal as text, another object: the same entry.
    EXPECT_EQ(lookup(t, key(2, "e")), integer_slot(6));
}

TEST_F(TablesTest, RemovingFromTheMiddleAndTheEndOfAChain) {
    const store::Pid t = mcktab();
    for (const char* k : {"1", "2", "3", "4"}) ASSERT_EQ(insi(t, key(1, kPrefix + k), 1), "");
    const uint32_t h = hash_of(kPrefix);
    const auto [rows, columns] = sizes(t);
    const auto b = table_hash::bucket_of(h, uint32_t(rows), uint32_t(columns));
    ASSERT_EQ(chain(t, b.row, b.column), (std::vector<std::string>{kPrefix + "1", kPrefix + "2", kPrefix + "3", kPrefix + "4"}));
    ASSERT_EQ(insp(t, key(1, kPrefix + "2"), Slot{}), "");
    ASSERT_EQ(insp(t, key(1, kPrefix + "4"), Slot{}), "");
    ASSERT_EQ(insp(t, key(1, kPrefix + "1"), Slot{}), "");
    EXPECT_EQ(chain(t, b.row, b.column), std::vector<std::string>{kPrefix + "3"});
}

TEST_F(TablesTest, KeysThatShareTheirFirst44CharactersShareABucketAndStayDistinct) {
    const store::Pid t = mcktab();
    const std::string one = std::string(59, 'x') + "1", two = std::string(59, 'x') + "2";
    ASSERT_EQ(insi(t, key(1, one), 1), "");
    ASSERT_EQ(insi(t, key(2, two), 2), "");
    const auto b = table_hash::bucket_of(hash_of(one), 1, 1);
    EXPECT_EQ(chain(t, b.row, b.column), (std::vector<std::string>{one, two}));
    EXPECT_EQ(lookup(t, key(1, one)), integer_slot(1));
    EXPECT_EQ(lookup(t, key(1, two)), integer_slot(2));
    // A third grows the table; the chain keeps its order in its new bucket.
    ASSERT_EQ(insi(t, key(1, std::string(59, 'x') + "3"), 3), "");
    const auto [rows, columns] = sizes(t);
    const auto c = table_hash::bucket_of(hash_of(one), uint32_t(rows), uint32_t(columns));
    EXPECT_EQ(chain(t, c.row, c.column), (std::vector<std::string>{one, two, std::string(59, 'x') + "3"}));
}

TEST_F(TablesTest, TheSumWhoseNegationIsItselfStillFindsABucket) {
    // A key whose sum is 80000000h: balanced ternary digits -1, 0, 1 as
    // the characters FFh, 00h, 01h after the lower bound's 27.
    const int n = 21;
    int64_t v = int64_t(0x80000000u);
    int64_t power = 27;
    for (int i = 0; i < n; ++i) power = (power * 3) % (int64_t(1) << 32);
    v = (v - power) % (int64_t(1) << 32);
    if (v > (int64_t(1) << 31)) v -= int64_t(1) << 32;
    if (v <= -(int64_t(1) << 31)) v += int64_t(1) << 32;
    std::string text(n, '\0');
    for (int i = n - 1; i >= 0; --i) {
        int64_t digit = ((v % 3) + 3) % 3;
        if (digit == 2) digit = -1;
        text[size_t(i)] = char(int8_t(digit));
        v = (v - digit) / 3;
    }
    ASSERT_EQ(v, 0);
    ASSERT_EQ(hash_of(text), 0x80000000u);

    const store::Pid t = mcktab();
    for (int i = 0; i < 5; ++i) ASSERT_EQ(insi(t, key(2, std::string("filler") += char('0' + i)), 0), "");
    ASSERT_EQ(insi(t, key(1, text), 77), "");
    EXPECT_EQ(lookup(t, key(1, text)), integer_slot(77));
    const auto [rows, columns] = sizes(t);
    const auto b = table_hash::bucket_of(0x80000000u, uint32_t(rows), uint32_t(columns));
    EXPECT_LT(b.row, uint32_t(rows));
    EXPECT_LT(b.column, uint32_t(columns));
    const auto keys = chain(t, b.row, b.column);
    EXPECT_NE(std::find(keys.begin(), keys.end(), text), keys.end());
}

TEST_F(TablesTest, EntriesAreTabentRecords) {
    const store::Pid t = mcktab();
    const store::Pid k = key(1, "abc");
    ASSERT_EQ(insi(t, k, 5), "");
    const store::Pid e = element(element(field(t, layout::kBuckets), 0), 0);
    EXPECT_EQ(heap.objsize(e), 68);
    EXPECT_EQ(heap.attribute(e), 0x18);
    EXPECT_EQ(heap.flags(e), store::kFlagHaspids);
    std::vector<uint8_t> b = bytes_of(e);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 16),
              (std::vector<uint8_t>{4, 0, 1, 12, 'T', 'a', 'b', 'e', 'n', 't', '(', 's', 't', 'r', 'i', 0}));
    EXPECT_EQ(field(e, layout::kKey), k);  // the caller's string itself
    EXPECT_TRUE(field(e, layout::kNext).nil());
    EXPECT_EQ(slot_of(field(e, layout::kValue)), integer_slot(5));
    EXPECT_EQ(base::get_le(b.data() + layout::kHash, 4), 1995u);
}

TEST_F(TablesTest, InittabLeavesTheTableInTheKeysPlace) {
    const store::Pid t = mcktab();
    const store::Pid k = key(1, "x");
    const store::Pid v = key(2, "value");
    ASSERT_EQ(call("_inittab", Operands().pid(k).pid(v).pid(t)), "");
    EXPECT_EQ(block_pid(34), t);
    EXPECT_EQ(lookup(t, k), slot_of(v));
}

TEST_F(TablesTest, RealsReachATableThroughTheirAddress) {
    const store::Pid t = mcktab(real_slot(-1.0));
    const uint16_t at = 0xE000;
    for (const double r : {0.1, -0.0, 1e300}) {
        std::memcpy(mem().ram() + platform::linear(kStackSegment, at), &r, 8);
        ASSERT_EQ(call("_tab_insr", Operands().pid(t).pid(key(1, "r")).far(at, kStackSegment)), "");
        const Slot s = lookup(t, key(1, "r"));
        EXPECT_EQ(s, real_slot(r));
        // The real is the slot's last 8 bytes: the top of the caller's stack
        // once it drops the other 8.
        double got;
        const auto high = block(26, 8);
        std::memcpy(&got, high.data(), 8);
        EXPECT_EQ(std::signbit(got), std::signbit(r));
        EXPECT_EQ(got, r);
    }
    EXPECT_EQ(lookup(t, key(2, "absent")), real_slot(-1.0));
}

TEST_F(TablesTest, ErrorsNameTheStepTheyCameFrom) {
    const store::Pid t = mcktab();
    // A nil key fails where it is first used: hashing it, or comparing it.
    EXPECT_NE(insp(t, store::Pid{}, integer_slot(1)), "");
    EXPECT_EQ(context.name(), "TAB_INSP 3.5");
    EXPECT_NE(call("_s_lookup", Operands().pid(t).pid(store::Pid{})), "");
    EXPECT_EQ(context.name(), " slookup 2");
    ASSERT_EQ(insi(t, key(1, "k"), 1), "");
    EXPECT_EQ(context.name(), " TAB_INSP 6");
}

TEST_F(TablesTest, ABucketArrayWithoutAUsableRowOrColumnDividesByZero) {
    const store::Pid t = mcktab();
    // Damaged tables: bucket arrays 0..0 of rows 0..1, and 0..1 of rows 0..0.
    auto pointers = [&](int16_t upper, const store::Pid& fill, int slot) {
        EXPECT_EQ(call("_iliffepntr", Operands().word(0).word(upper).pid(fill).word(16).word(1)), "");
        registered().write(mem(), kept(slot));
        return registered();
    };
    for (const auto& [rows, columns] : {std::pair<int16_t, int16_t>{0, 1}, {1, 0}}) {
        const store::Pid buckets = pointers(rows, pointers(columns, store::Pid{}, 3), 4);
        heap.write_host(t, layout::kBuckets, buckets.bytes.data(), 16);
        EXPECT_EQ(call("_s_lookup", Operands().pid(t).pid(key(1, "k"))), "Divide by zero ");
        EXPECT_EQ(insi(t, key(1, "k"), 1), "Divide by zero ");
    }
}

// Memory so short that the calls collect and write everything out again
// and again: every PID a call holds must be in memory the collector scans.
TEST_F(TablesTest, TablesLiveThroughCollectionsAndStabilisationsInsideTheCalls) {
    arena.cap = 0x1800;  // 96 KiB
    const store::Pid t = mcktab();
    const int keys = 1500;
    for (int n = 0; n < keys; ++n)
        ASSERT_EQ(insi(t, key(1, numbered("key number ", n)), int16_t(n)), "") << n;
    // Every growth recounts every entry: nothing was removed.
    EXPECT_EQ(count(t), keys);
    EXPECT_EQ(sizes(t), (std::pair<int32_t, int32_t>{64, 32}));
    for (int n = 0; n < keys; ++n)
        ASSERT_EQ(lookup(t, key(1, numbered("key number ", n))), integer_slot(int16_t(n))) << n;
    EXPECT_GT(object_store.counters().stabilisations, 5u);
    EXPECT_GT(object_store.counters().collections, 20u);
}

}  // namespace
}  // namespace values::testing
