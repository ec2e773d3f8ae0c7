// The table procedures over their parameter blocks (offsets from the first
// byte above the return address; +0 is the leading word):
//
//   _mcktab    +2..+17 default; the table's PID is written to +2..+17
//   _tab_insp  +2..+17 value, +18..+33 key, +34..+49 table
//   _tab_insi  +2 integer, +4..+19 key, +20..+35 table
//   _tab_insr  +2..+5 the real's address (offset word, segment word),
//              +6..+21 key, +22..+37 table
//   _inittab   +2..+17 table, +18..+33 value, +34..+49 key; the table's
//              PID is copied to +34..+49
//   _s_lookup  +2..+17 key, +18..+33 table; the value slot found (or the
//              default) is written to +18..+33
//
// `_inittab`, `_tab_insi` and `_tab_insr` enter their value through a
// nested `_tab_insp` that carries their own leading word.
#include "values/tables.h"

#include <algorithm>

#include "linker/param_block.h"
#include "objects/pid_frame.h"
#include "values/nested_call.h"

namespace values {

namespace {
using namespace table_layout;
using platform::cpu::AX;

constexpr uint16_t kInspValue = 2;
constexpr uint16_t kInspKey = 18;
constexpr uint16_t kInspTable = 34;
constexpr uint16_t kInspBlock = 50;
constexpr uint16_t kInsiInteger = 2;
constexpr uint16_t kInsiKey = 4;
constexpr uint16_t kInsiTable = 20;
constexpr uint16_t kInsrReal = 2;
constexpr uint16_t kInsrKey = 6;
constexpr uint16_t kInsrTable = 22;
constexpr uint16_t kInitTable = 2;
constexpr uint16_t kInitValue = 18;
constexpr uint16_t kInitKey = 34;
constexpr uint16_t kLookupKey = 2;
constexpr uint16_t kLookupTable = 18;
constexpr uint16_t kMcktabDefault = 2;

// `_iliffepntr`'s block: +2 and +4 the two further words (the table code
// passes 1 and the element size), +6 the fill, +22 U, +24 L.
constexpr uint16_t kIliffeFirstWord = 2;
constexpr uint16_t kIliffeSecondWord = 4;
constexpr uint16_t kIliffeUpper = 22;
constexpr uint16_t kIliffeLower = 24;
constexpr uint16_t kIliffeBlock = 26;
constexpr uint16_t kPointerSize = 16;
// `_compstr`'s block: +2 right, +18 left.
constexpr uint16_t kCompareRight = 2;
constexpr uint16_t kCompareLeft = 18;
constexpr uint16_t kCompareBlock = 34;
}  // namespace

// The ordering of one key against the keys of a chain by nested
// `_compstr` calls: the key is laid out once as the left operand, each
// entry's key is put in the right one. Made after every other frame of
// its caller, so it is the innermost when the comparison runs.
class KeyOrder {
public:
    KeyOrder(ValueServices& s, Strings& strings, uint32_t key)
        : s_(s), strings_(strings), call_(s.machine, kCompareBlock) {
        store::Pid::read(s_.machine.memory(), key).write(s_.machine.memory(), call_.at(kCompareLeft));
    }
    // Whether the key equals the key of the entry whose PID lies at `entry`.
    bool equals_key_of(uint32_t entry) {
        s_.heap.readpid(kKey, entry, call_.at(kCompareRight));
        call_.run([&] { strings_.compstr(); });
        return s_.machine.cpu().ax() == 0;
    }

private:
    ValueServices& s_;
    Strings& strings_;
    NestedCall call_;
};

void Tables::define(linker::ProcedureTable& table) {
    table.define("_mcktab", [this] { mcktab(); });
    table.define("_inittab", [this] { inittab(); });
    table.define("_tab_insp", [this] { tab_insp(); });
    table.define("_tab_insi", [this] { tab_insi(); });
    table.define("_tab_insr", [this] { tab_insr(); });
    table.define("_s_lookup", [this] { s_lookup(); });
}

uint32_t Tables::tabhash(uint32_t key) {
    uint8_t data[table_hash::kHashedBytes];
    const uint16_t n = std::min<uint16_t>(s_.heap.objsize(key), table_hash::kHashedBytes);
    s_.heap.read_host(store::Pid::read(s_.machine.memory(), key), 0, data, n);
    return table_hash::tabhash(data, n);
}

void Tables::mcktab() {
    const linker::ParamBlock block(s_.machine);
    mktable(block.address(kMcktabDefault).address(), block.address(0));
}

void Tables::mktable(uint32_t place, Block block) {
    objects::PidFrame frame(s_.machine.cpu(), s_.machine.memory(), 2);  // buckets, table
    mkbuckets(kFirstRows, kFirstColumns, frame[0], block);
    record("table", block);
    s_.heap.newobject(kTableBytes, true, frame[1]);
    const store::Pid table = store::Pid::read(s_.machine.memory(), frame[1]);
    s_.heap.write_host(table, kTableDescriptor, kTableClass.data(), kDescriptorSize);
    s_.heap.setattr(table, kStructureAttribute);
    set_count(frame[1], 0);
    s_.heap.writepid(kBuckets, frame[1], frame[0]);
    s_.heap.writepid(kDefault, frame[1], place);
    copy_pid(frame[1], place);
}

void Tables::mkbuckets(int32_t rows, int32_t columns, uint32_t place, Block block) {
    objects::PidFrame frame(s_.machine.cpu(), s_.machine.memory(), 1);  // the outer vector
    record("new_Vect", block);
    iliffepntr(rows);
    copy_pid(s_.pid_register(), frame[0]);
    // Each row stays in the PID register until it is an element.
    for (int32_t i = 0; i <= rows; ++i) {
        iliffepntr(columns);
        record("newvect 2", block);
        set_element(frame[0], i, s_.pid_register());
    }
    copy_pid(frame[0], place);
}

void Tables::iliffepntr(int32_t upper) {
    NestedCall call(s_.machine, kIliffeBlock);
    linker::ParamBlock b = call.block();
    b.set_word(kIliffeFirstWord, 1);
    b.set_word(kIliffeSecondWord, kPointerSize);
    b.set_word(kIliffeUpper, uint16_t(upper));
    b.set_word(kIliffeLower, uint16_t(kBucketLowerBound));
    call.run([&] { vector_procedures_.iliffepntr(); });
}

void Tables::tab_insp() {
    const linker::ParamBlock b(s_.machine);
    const Block block = b.address(0);
    const uint32_t table = b.address(kInspTable).address();
    const uint32_t key = b.address(kInspKey).address();
    const uint32_t value = b.address(kInspValue).address();
    record("start TAB_INSP", block);
    objects::PidFrame frame(s_.machine.cpu(), s_.machine.memory(), 3);  // buckets, row, head
    s_.heap.readpid(kBuckets, table, frame[0]);
    const int32_t earlier = count(table);
    record(" TAB_INSP 2", block);
    const int32_t rows = upbop(frame[0]);
    record(" TAB_INSP 3", block);
    element(frame[0], 0, frame[1]);
    const int32_t columns = upbop(frame[1]);
    record("TAB_INSP 3.5", block);
    const uint32_t h = tabhash(key);
    const table_hash::Bucket at = bucket(h, rows, columns);
    record(" TAB_INSP 4", block);
    element(frame[0], int32_t(at.row), frame[1]);
    record(" TAB_INSP 5", block);
    element(frame[1], int32_t(at.column), frame[2]);
    chainenter(frame[2], table, key, h, value, block);
    record(" TAB_INSP 6", block);
    set_element(frame[1], int32_t(at.column), frame[2]);
    // Tested against the count from before this entry.
    if (int64_t(rows) * columns < earlier) grow(table, frame[0], rows, columns, block);
}

void Tables::grow(uint32_t table, uint32_t old_buckets, int32_t rows, int32_t columns, Block block) {
    const bool square = rows == columns;
    objects::PidFrame frame(s_.machine.cpu(), s_.machine.memory(), 4);  // new buckets, row, entry, next
    mkbuckets(square ? 2 * rows : rows, square ? columns : 2 * columns, frame[0], block);
    record(" TAB_INSP 7", block);
    s_.heap.writepid(kBuckets, table, frame[0]);
    set_count(table, 0);
    // Each moved key gets a new entry, appended to its new chain in the
    // order of this walk; the old entries are left to the collector.
    for (int32_t i = 0; i <= rows; ++i) {
        record(" TAB_INSP 8", block);
        element(old_buckets, i, frame[1]);
        for (int32_t j = 0; j <= columns; ++j) {
            record(" TAB_INSP 9", block);
            element(frame[1], j, frame[2]);
            while (!nil(frame[2])) {
                s_.heap.readpid(kNext, frame[2], frame[3]);
                record(" TAB_INSP 10", block);
                NestedCall call(s_.machine, kInspBlock);
                copy_pid(table, call.at(kInspTable));
                s_.heap.readpid(kKey, frame[2], call.at(kInspKey));
                s_.heap.readpid(kValue, frame[2], call.at(kInspValue));
                call.run([&] { tab_insp(); });
                copy_pid(frame[3], frame[2]);
            }
        }
    }
}

void Tables::chainenter(uint32_t head, uint32_t table, uint32_t key, uint32_t hash, uint32_t value,
                        Block block) {
    // The walk's place: the entry at hand, the one before it (nil at the
    // head), and the entry after it.
    objects::PidFrame frame(s_.machine.cpu(), s_.machine.memory(), 3);
    const uint32_t entry = frame[0], before = frame[1], after = frame[2];
    copy_pid(head, entry);
    KeyOrder order(s_, strings_, key);
    // Where the link to the entry at hand lives: the head, or `next` of
    // the entry before it.
    auto link_to = [&](uint32_t from) {
        if (nil(before))
            copy_pid(from, head);
        else
            s_.heap.writepid(kNext, before, from);
    };
    for (;;) {
        record("subs", block);
        if (nil(entry)) {
            set_count(table, int32_t(uint32_t(count(table)) + 1));
            s_.heap.newobject(kTabentBytes, true, entry);
            const store::Pid made = store::Pid::read(s_.machine.memory(), entry);
            s_.heap.setattr(made, kStructureAttribute);
            s_.heap.writepid(kKey, entry, key);
            uint8_t h[4];
            base::put_le(h, hash, 4);
            s_.heap.write_host(made, kHash, h, sizeof h);
            s_.heap.writepid(kValue, entry, value);
            s_.heap.write_host(made, kTabentDescriptor, kTabentClass.data(), kDescriptorSize);
            link_to(entry);
            return;
        }
        if (order.equals_key_of(entry)) {
            s_.heap.writepid(kValue, entry, value);
            // Entering nil takes the entry out of its chain; the count
            // stays until the next growth recounts.
            if (nil(value)) {
                s_.heap.readpid(kNext, entry, after);
                link_to(after);
            }
            return;
        }
        copy_pid(entry, before);
        s_.heap.readpid(kNext, before, entry);
    }
}

void Tables::s_lookup() {
    const linker::ParamBlock b(s_.machine);
    const Block block = b.address(0);
    const uint32_t table = b.address(kLookupTable).address();
    const uint32_t key = b.address(kLookupKey).address();
    objects::PidFrame frame(s_.machine.cpu(), s_.machine.memory(), 3);  // buckets, row, head
    s_.heap.readpid(kBuckets, table, frame[0]);
    const int32_t rows = upbop(frame[0]);
    record(" slookup 2", block);
    element(frame[0], 0, frame[1]);
    const int32_t columns = upbop(frame[1]);
    const table_hash::Bucket at = bucket(tabhash(key), rows, columns);
    element(frame[0], int32_t(at.row), frame[1]);
    element(frame[1], int32_t(at.column), frame[2]);
    record("before find", block);
    chainfind(frame[2], key, table, table);
    record("end of s lookup", block);
}

void Tables::chainfind(uint32_t head, uint32_t key, uint32_t place, uint32_t table) {
    objects::PidFrame frame(s_.machine.cpu(), s_.machine.memory(), 1);
    const uint32_t entry = frame[0];
    copy_pid(head, entry);
    KeyOrder order(s_, strings_, key);
    for (;;) {
        // The table's own slot may be the place: it is read before it is
        // written over.
        if (nil(entry)) {
            s_.heap.readpid(kDefault, table, place);
            return;
        }
        if (order.equals_key_of(entry)) {
            s_.heap.readpid(kValue, entry, place);
            return;
        }
        s_.heap.readpid(kNext, entry, entry);
    }
}

void Tables::inittab() {
    const linker::ParamBlock b(s_.machine);
    record("INITTAB", b.address(0));
    insert(b.address(kInitTable).address(), b.address(kInitKey).address(),
           b.address(kInitValue).address(), b.word(0));
    copy_pid(b.address(kInitTable).address(), b.address(kInitKey).address());
}

void Tables::tab_insi() {
    const linker::ParamBlock b(s_.machine);
    objects::PidFrame frame(s_.machine.cpu(), s_.machine.memory(), 1);
    auto& m = s_.machine.memory();
    m.write8(frame[0] + value_slot::kKind, value_slot::kIntegerKind);
    m.write16(frame[0] + value_slot::kInteger, b.word(kInsiInteger));
    insert(b.address(kInsiTable).address(), b.address(kInsiKey).address(), frame[0], b.word(0));
}

void Tables::tab_insr() {
    const linker::ParamBlock b(s_.machine);
    objects::PidFrame frame(s_.machine.cpu(), s_.machine.memory(), 1);
    auto& m = s_.machine.memory();
    // The operand is the far address of the 8-byte real: 4 bytes cannot
    // carry a double.
    const platform::FarPtr real = b.far(kInsrReal);
    m.write8(frame[0] + value_slot::kKind, value_slot::kRealKind);
    for (uint16_t i = 0; i < 8; ++i)
        m.write8(frame[0] + value_slot::kReal + i, m.read8(real.seg, uint16_t(real.off + i)));
    insert(b.address(kInsrTable).address(), b.address(kInsrKey).address(), frame[0], b.word(0));
}

void Tables::insert(uint32_t table, uint32_t key, uint32_t value, uint16_t lead) {
    NestedCall call(s_.machine, kInspBlock);
    linker::ParamBlock b = call.block();
    b.set_word(0, lead);
    copy_pid(table, call.at(kInspTable));
    copy_pid(key, call.at(kInspKey));
    copy_pid(value, call.at(kInspValue));
    call.run([&] { tab_insp(); });
}

table_hash::Bucket Tables::bucket(uint32_t h, int32_t rows, int32_t columns) {
    if (rows < 1 || columns < 1) s_.fatal.saerror("Divide by zero ");
    return table_hash::bucket_of(h, uint32_t(rows), uint32_t(columns));
}

int32_t Tables::upbop(uint32_t vector) { return int16_t(vectors_.upper_bound(vector)); }

void Tables::element(uint32_t vector, int32_t index, uint32_t to) {
    copy_pid(vectors_.element(vector, int16_t(index), kPointerSize), to);
}

void Tables::set_element(uint32_t vector, int32_t index, uint32_t from) {
    copy_pid(from, vectors_.element(vector, int16_t(index), kPointerSize));
}

int32_t Tables::count(uint32_t table) {
    uint8_t c[4];
    s_.heap.read_host(store::Pid::read(s_.machine.memory(), table), kCount, c, sizeof c);
    return int32_t(base::get_le(c, 4));
}

void Tables::set_count(uint32_t table, int32_t count) {
    uint8_t c[4];
    base::put_le(c, uint32_t(count), 4);
    s_.heap.write_host(store::Pid::read(s_.machine.memory(), table), kCount, c, sizeof c);
}

bool Tables::nil(uint32_t at) const { return store::Pid::read(s_.machine.memory(), at).nil(); }

void Tables::copy_pid(uint32_t from, uint32_t to) {
    auto& m = s_.machine.memory();
    store::Pid::read(m, from).write(m, to);
}

}  // namespace values
