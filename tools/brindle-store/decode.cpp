// Decoding stored objects for dump.
#include "brindle-store/decode.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>

#include "base/little_endian.h"
#include "objects/structures.h"
#include "values/table_layout.h"
#include "values/vector_layout.h"

namespace brindle_store {

namespace {

namespace vl = values::vector_layout;
using PidSeen = std::unordered_set<store::Pid, store::PidHash>;

// Prints a stored object in readable form, with the decoder picked by the record's attribute byte.
// Control starts in dump, which writes the record's fields, gets the bytes through the session and
// hands them to the structure, vector or plain hexadecimal printer. The structure printer passes
// tables and table entries on to code that follows their PIDs back into the store. The helpers
// that take a bare pointer cannot see how many bytes lie behind it, so their callers compare the
// object's size with the layout first.
std::string hex(const uint8_t* p, size_t n) {
    std::string s;
    char two[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, i ? " %02x" : "%02x", p[i]);
        s += two;
    }
    return s;
}

// Gives text that stays on one line whatever the bytes are: a quote or backslash gets a backslash
// before it, and a byte outside 20 to 7e becomes \x and two digits. The bytes 41 22 0a come out as
// "A\"\x0a".
std::string quoted(const uint8_t* p, size_t n) {
    std::string s = "\"";
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        if (c == '"' || c == '\\') {
            s += '\\';
            s += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            s += char(c);
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            s += esc;
        }
    }
    return s + "\"";
}

// A 16-byte cell: nil, a PID of the store, or its bytes.
std::string cell16(Session& session, const uint8_t* p) {
    const store::Pid pid = store::Pid::from(p);
    if (pid.nil()) return "nil";
    if (session.find(pid)) return "pid " + store::pidtext(pid);
    return hex(p, 16);
}

void hex_lines(const std::vector<uint8_t>& b, std::ostream& out) {
    for (size_t at = 0; at < b.size(); at += 16) {
        const size_t n = std::min<size_t>(16, b.size() - at);
        char offset[32];
        std::snprintf(offset, sizeof offset, "  %05zx  ", at);
        std::string text;
        for (size_t i = 0; i < n; ++i) text += b[at + i] >= 0x20 && b[at + i] < 0x7F ? char(b[at + i]) : '.';
        std::string row = hex(b.data() + at, n);
        // Sixteen bytes take 47 characters, so padding to 48 keeps the text column in line when
        // the last row is short.
        row.resize(48, ' ');
        out << offset << row << " " << text << "\n";
    }
}

// Reads exactly `size` bytes at p, except that a size not listed goes to cell16, which reads 16.
// Callers must have that many bytes there.
void element(Session& session, const uint8_t* p, uint16_t size, std::ostream& out) {
    switch (size) {
        case 1: {
            char c[16];
            std::snprintf(c, sizeof c, "%02x", p[0]);
            out << c;
            break;
        }
        case 2: out << int16_t(base::get_le(p, 2)); break;
        // Shown both ways, as nothing here tells a number from other data: ff ff ff ff prints as
        // "ff ff ff ff = -1".
        case 4: out << hex(p, 4) << " = " << int32_t(base::get_le(p, 4)); break;
        case 8: {
            double d;
            // Copied out because p may not be aligned for a double. Seventeen significant digits
            // are enough to tell any two doubles apart, so 0.1 prints as 0.10000000000000001.
            std::memcpy(&d, p, 8);
            char text[40];
            std::snprintf(text, sizeof text, "%.17g", d);
            out << text;
            break;
        }
        default: out << cell16(session, p); break;
    }
}

// True for 0, 4, 8, 12 and 16. A value such as 20 passes the first test but fails the second,
// since 20 / 4 is 5.
bool vector_attribute(uint8_t attr) { return attr % 4 == 0 && attr / 4 <= 4; }

void dump_vector(Session& session, const store::Record& r, const std::vector<uint8_t>& b, std::ostream& out) {
    const uint16_t e = vl::element_size_of(r.attr());
    const uint16_t h = vl::header_size(e);
    // Must come before the lower bound is read from the first four bytes and before the element
    // count is worked out from the size.
    if (b.size() < h) {
        out << "a vector too short for its header\n";
        hex_lines(b, out);
        return;
    }
    const int32_t lower = int32_t(base::get_le(b.data(), 4));
    const int32_t count = vl::element_count(int32_t(b.size()), e);
    // A byte vector counts as a string only with this lower bound; with another one its bytes are
    // listed one by one below.
    if (e == 1 && lower == values::string_layout::kLowerBound) {
        out << "string of " << count << " characters: " << quoted(b.data() + h, size_t(count)) << "\n";
        return;
    }
    // The upper bound is derived, not stored: lower bound 1 with 3 elements gives "1 to 3", and an
    // empty vector gives "1 to 0".
    out << "vector of " << count << " elements of " << e << " bytes, " << lower << " to " << lower + count - 1
        << "\n";
    for (int32_t k = 0; k < count; ++k) {
        out << "  [" << lower + k << "] ";
        element(session, b.data() + h + size_t(k) * e, e, out);
        out << "\n";
    }
}

namespace tl = values::table_layout;
namespace vs = values::value_slot;

// The bytes of the object a 16-byte cell names, if the store holds it.
std::optional<std::vector<uint8_t>> named(Session& session, const uint8_t* cell, store::Record* record = nullptr) {
    const auto r = session.find(store::Pid::from(cell));
    if (!r) return std::nullopt;
    // Filled in before the bytes are fetched, so the caller's record may be set even when the
    // result is empty. It is left alone when the PID is not found.
    if (record) *record = *r;
    return session.bytes(*r);
}

// A key: the text of the string it names.
std::string key_text(Session& session, const uint8_t* cell) {
    store::Record r;
    const auto b = named(session, cell, &r);
    const uint16_t start = values::string_layout::kFirstCharacter;
    // The order matters: without bytes neither the record nor the size can be used, and the size
    // must cover the string header before the lower bound is read. A key that fails a test is
    // still shown, as a plain cell.
    if (!b || r.attr() != 0 || b->size() < start ||
        int32_t(base::get_le(b->data(), 4)) != values::string_layout::kLowerBound)
        return cell16(session, cell);
    return quoted(b->data() + start, b->size() - start);
}

// A value slot: an integer or real slot, nil, a PID of the store, or bytes.
std::string slot_text(Session& session, const uint8_t* slot) {
    // Tests the half-open range from `from` up to but not including `to`.
    const auto zero_between = [&](uint16_t from, uint16_t to) {
        for (uint16_t i = from; i < to; ++i)
            if (slot[i]) return false;
        return true;
    };
    // The kind byte alone is not enough, because a PID may begin with the same byte. The filler
    // between the kind and the number must be zero too, or the slot is shown as a cell.
    if (slot[vs::kKind] == vs::kIntegerKind && zero_between(1, vs::kInteger))
        return "integer " + std::to_string(int16_t(base::get_le(slot + vs::kInteger, 2)));
    if (slot[vs::kKind] == vs::kRealKind && zero_between(1, vs::kReal)) {
        double d;
        std::memcpy(&d, slot + vs::kReal, 8);
        char text[48];
        std::snprintf(text, sizeof text, "real %.17g", d);
        return text;
    }
    return cell16(session, slot);
}

// The 16-byte elements of a pointer vector, or none.
std::vector<const uint8_t*> pointers(const std::vector<uint8_t>& b) {
    // The pointers lead into b, so they hold only while b lives and is not resized. A tail shorter
    // than 16 bytes is left out: 40 bytes after the header give two cells.
    std::vector<const uint8_t*> cells;
    const uint16_t h = vl::header_size(16);
    for (size_t at = h; at + 16 <= b.size(); at += 16) cells.push_back(b.data() + at);
    return cells;
}

// A table, with every key its chains hold and the key's value.
void dump_table(Session& session, const std::vector<uint8_t>& table, std::ostream& out) {
    // Reads at fixed offsets without a size check; dump_structure calls this only for objects of
    // at least kTableBytes.
    out << "table, " << int32_t(base::get_le(table.data() + tl::kCount, 4))
        << " entries made since it was made or last grew, absent keys give "
        << slot_text(session, table.data() + tl::kDefault) << "\n";
    const auto buckets = named(session, table.data() + tl::kBuckets);
    if (!buckets) {
        out << "  its bucket array is not in the store\n";
        return;
    }
    // The rows are copied here and the list is complete before the chains are walked, so the head
    // pointers taken from a row stay valid during the walk.
    std::vector<std::vector<uint8_t>> rows;
    // A cell that names no object in the store, such as an unused place in the bucket array, is
    // passed over and not counted as a row.
    for (const uint8_t* row : pointers(*buckets))
        if (auto r = named(session, row)) rows.push_back(*r);
    size_t entries = 0;
    // Shared by all chains of the table, so an entry that two chains lead to is printed once.
    PidSeen seen;
    for (const auto& row : rows) {
        for (const uint8_t* head : pointers(row)) {
            std::optional<std::vector<uint8_t>> e = named(session, head);
            store::Pid at = store::Pid::from(head);
            // The insert comes last, so only entries that can be decoded are marked. It also ends
            // a looping chain: with A -> B -> A the second A is already in the set and the walk
            // stops.
            while (e && e->size() >= tl::kTabentBytes && seen.insert(at).second) {
                out << "  " << key_text(session, e->data() + tl::kKey) << " -> "
                    << slot_text(session, e->data() + tl::kValue) << "\n";
                ++entries;
                // Taken before e is replaced, since both lines read the next cell of the current
                // entry. In the other order `at` would name the entry after the next.
                at = store::Pid::from(e->data() + tl::kNext);
                e = named(session, e->data() + tl::kNext);
            }
        }
    }
    out << "  " << entries << " keys in " << rows.size() << " rows\n";
}

void dump_structure(Session& session, const std::vector<uint8_t>& b, std::ostream& out) {
    if (b.size() < objects::kDescriptorSize) {
        out << "a structure too short for its descriptor\n";
        hex_lines(b, out);
        return;
    }
    objects::Descriptor d;
    std::copy_n(b.begin(), objects::kDescriptorSize, d.begin());
    // The counts are signed bytes, so ff means -1; a negative count makes the loop below print
    // nothing.
    const int cells16 = int8_t(d[0]), cells8 = int8_t(d[1]), cells4 = int8_t(d[2]);
    // The length byte comes from the object and is capped so that the name is not read past its
    // field.
    const size_t name_length = std::min<size_t>(d[3], objects::kMaxClassName);
    const std::string name(reinterpret_cast<const char*>(d.data()) + 4, name_length);
    out << "structure of class " << quoted(d.data() + 4, name_length) << ": " << cells16
        << " cells of 16 bytes (the descriptor one of them), " << cells8 << " of 8, " << cells4 << " of 4\n";
    // The whole descriptor must match, counts included. An object with this descriptor but too few
    // bytes is printed as plain cells instead.
    if (d == tl::kTableClass && b.size() >= tl::kTableBytes) {
        dump_table(session, b, out);
        return;
    }
    if (d == tl::kTabentClass && b.size() >= tl::kTabentBytes) {
        out << "table entry: " << key_text(session, b.data() + tl::kKey) << " -> "
            << slot_text(session, b.data() + tl::kValue) << ", next " << cell16(session, b.data() + tl::kNext)
            << "\n";
        return;
    }
    size_t at = objects::kDescriptorSize;
    // `at` is shared by the three calls below, so each group starts where the one before it ended.
    // A cell that would run past the object's end stops its group.
    auto cells = [&](int n, uint16_t size) {
        for (int i = 0; i < n && at + size <= b.size(); ++i, at += size) {
            out << "  @" << at << "  ";
            element(session, b.data() + at, size, out);
            out << "\n";
        }
    };
    // One less, as the descriptor is itself counted. Counts of 3, 1 and 2 give two 16-byte cells
    // right after the descriptor, an 8-byte cell 32 bytes on, and 4-byte cells 40 and 44 bytes on.
    cells(cells16 - 1, 16);
    cells(cells8, 8);
    cells(cells4, 4);
    if (at < b.size()) {
        out << "  and " << b.size() - at << " bytes more:\n";
        // The rest is copied to a vector of its own, so the offsets in these lines start again
        // from zero.
        hex_lines(std::vector<uint8_t>(b.begin() + long(at), b.end()), out);
    }
}

}  // namespace

// Names follow the order of the list below, parted by spaces. A bit without a name shows only in
// the hexadecimal value, and with no named bit set the brackets are left out.
std::string flags_text(uint8_t flags) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x", flags);
    std::string names;
    for (auto [bit, name] : {std::pair{store::kFlagRoot, "root"}, {store::kFlagDead, "dead"},
                             {store::kFlagStored, "stored"}, {store::kFlagHaspids, "haspids"}})
        if (flags & bit) {
            if (!names.empty()) names += ' ';
            names += name;
        }
    return names.empty() ? text : std::string(text) + " (" + names + ")";
}

void dump(Session& session, const store::Record& r, std::ostream& out) {
    char attr[32];
    std::snprintf(attr, sizeof attr, "%02x  mask %02x", r.attr(), r.attrmask());
    out << "pid    " << store::pidtext(r.pid()) << "\n"
        << "size   " << r.size() << " bytes at heap position " << r.where() << "\n"
        << "attr   " << attr << "  flags " << flags_text(r.flags()) << "\n";
    const auto bytes = session.bytes(r);
    if (!bytes) {
        out << "its bytes lie beyond the heap file's end\n";
        return;
    }
    // The structure attribute is tested first, so it wins over the arithmetic test for vectors.
    if (r.attr() == objects::kStructureAttribute)
        dump_structure(session, *bytes, out);
    else if (vector_attribute(r.attr()))
        dump_vector(session, r, *bytes, out);
    else
        hex_lines(*bytes, out);
}

}  // namespace brindle_store
