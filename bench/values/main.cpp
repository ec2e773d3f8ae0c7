// values-bench: the value procedures and _bind in a whole run-time system
// (host::Runtime over a 640 KiB PC, the store in a scratch folder), each
// called as 8086 code calls it: its parameter block on the emulated stack,
// a far call into its stub.
//
//   subvib     element reads of an integer vector
//   subvassib  element writes
//   subvp      pointer element reads
//   compstr    comparisons of 500-character strings that differ at the end
//   concat     joins of two 10-character strings, the results dropped (the
//              collections they cause are part of the cost)
//   substrop   10-character slices of a 100-character string
//   iliffeint  100-element integer vectors, dropped
//   mkstring   the keys of the table workloads alone, made and dropped
//   tab_insp   100 000 distinct keys entered into one table, each key made
//              first (mkstring); the table grows to 256 x 256 on the way
//   s_lookup   the same 100 000 keys looked up, each key made anew
//   std::unordered_map<std::string, int>: the same keys entered and found,
//              each key made as a std::string first
//   resident   the same two procedures on a table of 1000 keys, which
//              stays in memory with its keys: 100 000 replacements and
//              100 000 lookups, beside the map on the same 1000 keys
//   bind       _bind of a procedure of a segment already loaded
#include <chrono>
#include <cstring>
#include <fstream>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/runtime.h"
#include "support/scratch_runtime.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kStackTop = 0x3FF0;  // the PID register
constexpr uint16_t kBlock = 0x3000;     // where each call's parameter block starts
constexpr uint16_t kSlots = 0x3800;     // PIDs the bench keeps, below the PID register

struct Bench {
    explicit Bench(const fs::path& folder) : scratch(folder, "values-bench", 0x0400, kBlock) {  // 16 KiB
        rt->control().lifecycle.initialise({kStackTop, stack}, {0x0000, stack});
    }
    ~Bench() { rt->control().lifecycle.terminate(); }

    platform::Memory& mem() { return rt->machine().memory(); }
    uint32_t slot(int i) const { return platform::linear(stack, uint16_t(kSlots + 16 * i)); }
    uint32_t pid_register() const { return platform::linear(stack, kStackTop); }

    // Lays out the block (offset 0 first) at SS:kBlock and calls `name`.
    void call(const platform::FarPtr entry, const std::vector<uint8_t>& block) {
        for (size_t i = 0; i < block.size(); ++i) mem().write8(stack, uint16_t(kBlock + i), block[i]);
        rt->machine().cpu().set(platform::cpu::SP, kBlock);
        rt->machine().call_far(entry);
    }
    platform::FarPtr entry(const char* name) { return rt->procedures().entry(name); }
    std::vector<uint8_t> pid_bytes(uint32_t at) {
        std::vector<uint8_t> b(16);
        mem().read_block(at, b.data(), 16);
        return b;
    }
    // A string of `text` kept in slot i.
    void string(int i, const std::string& text) {
        rt->strings().mkstring(text.data(), slot(i), uint32_t(text.size()));
    }

    test_support::ScratchRuntime scratch;
    std::unique_ptr<host::Runtime>& rt = scratch.rt;
    uint16_t& stack = scratch.stack;
};

void append(std::vector<uint8_t>& b, std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) {
        b.push_back(uint8_t(w));
        b.push_back(uint8_t(w >> 8));
    }
}
void append(std::vector<uint8_t>& b, const std::vector<uint8_t>& bytes) {
    b.insert(b.end(), bytes.begin(), bytes.end());
}

// Runs `body` `calls` times and prints the rate; returns the seconds.
double measure(const char* name, long calls, const char* unit, const std::function<void(long)>& body) {
    const auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; ++i) body(i);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-10s %11.0f %s/s  (%ld calls)\n", name, double(calls) / s, unit, calls);
    return s;
}

std::string key_text(long i) { return "key " + std::to_string(i * 7919 % 1000003); }

}  // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / "values-bench";
    Bench b(folder);

    // An integer vector 1..1000 and a pointer vector 1..100, kept in slots.
    // Parameter blocks from offset 0: the leading word, then the operands
    // from the last pushed to the first.
    std::vector<uint8_t> ilif{0, 0};
    append(ilif, {1, 16, 7, 1000, 1});
    b.call(b.entry("_iliffeint"), ilif);
    b.mem().write_block(b.slot(0), b.pid_bytes(b.pid_register()).data(), 16);
    std::vector<uint8_t> pntr{0, 0};
    append(pntr, {1, 16});
    append(pntr, b.pid_bytes(b.slot(0)));
    append(pntr, {100, 1});
    b.call(b.entry("_iliffepntr"), pntr);
    b.mem().write_block(b.slot(1), b.pid_bytes(b.pid_register()).data(), 16);

    const auto subvib = b.entry("_subvib");
    measure("subvib", 2'000'000, "reads", [&](long i) {
        std::vector<uint8_t> blk{0, 0};
        append(blk, {uint16_t(1 + i % 1000)});
        append(blk, b.pid_bytes(b.slot(0)));
        b.call(subvib, blk);
    });
    const auto subvassib = b.entry("_subvassib");
    measure("subvassib", 2'000'000, "writes", [&](long i) {
        std::vector<uint8_t> blk{0, 0};
        append(blk, {uint16_t(i), uint16_t(1 + i % 1000)});
        append(blk, b.pid_bytes(b.slot(0)));
        b.call(subvassib, blk);
    });
    const auto subvp = b.entry("_subvp");
    measure("subvp", 2'000'000, "reads", [&](long i) {
        std::vector<uint8_t> blk{0, 0};
        append(blk, {uint16_t(1 + i % 100)});
        append(blk, b.pid_bytes(b.slot(1)));
        b.call(subvp, blk);
    });

    b.string(2, std::string(499, 'x') + "a");
    b.string(3, std::string(499, 'x') + "b");
    const auto compstr = b.entry("_compstr");
    measure("compstr", 500'000, "compares", [&](long) {
        std::vector<uint8_t> blk{0, 0};
        append(blk, b.pid_bytes(b.slot(3)));
        append(blk, b.pid_bytes(b.slot(2)));
        b.call(compstr, blk);
    });

    b.string(4, "0123456789");
    b.string(5, "abcdefghij");
    const auto concat = b.entry("_concat");
    measure("concat", 500'000, "joins", [&](long) {
        std::vector<uint8_t> blk{0, 0};
        append(blk, b.pid_bytes(b.slot(5)));
        append(blk, b.pid_bytes(b.slot(4)));
        b.call(concat, blk);
    });

    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred.push_back(char('a' + i % 26));
    b.string(6, hundred);
    const auto substrop = b.entry("_substrop");
    measure("substrop", 500'000, "slices", [&](long i) {
        std::vector<uint8_t> blk{0, 0};
        append(blk, {10, uint16_t(1 + i % 90)});
        append(blk, b.pid_bytes(b.slot(6)));
        b.call(substrop, blk);
    });

    const auto iliffeint = b.entry("_iliffeint");
    measure("iliffeint", 200'000, "vectors", [&](long) {
        std::vector<uint8_t> blk{0, 0};
        append(blk, {1, 16, 0, 100, 1});
        b.call(iliffeint, blk);
    });

    // ---- tables -------------------------------------------------------
    constexpr long kKeys = 100'000;
    const double making = measure("mkstring", kKeys, "keys", [&](long i) { b.string(8, key_text(i)); });
    std::vector<uint8_t> mck{0, 0};
    append(mck, std::vector<uint8_t>(16, 0));
    b.call(b.entry("_mcktab"), mck);
    b.mem().write_block(b.slot(7), b.pid_bytes(platform::linear(b.stack, kBlock + 2)).data(), 16);
    const auto& counters = b.rt->object_store().counters();
    auto before = counters;
    const auto tab_insp = b.entry("_tab_insp");
    const double inserting = measure("tab_insp", kKeys, "entries", [&](long i) {
        b.string(8, key_text(i));
        std::vector<uint8_t> blk{0, 0};
        append(blk, b.pid_bytes(b.slot(8)));  // the value: the key itself
        append(blk, b.pid_bytes(b.slot(8)));
        append(blk, b.pid_bytes(b.slot(7)));
        b.call(tab_insp, blk);
    });
    std::printf("           %llu collections, %llu stabilisations, %llu faultins\n",
                (unsigned long long)(counters.collections - before.collections),
                (unsigned long long)(counters.stabilisations - before.stabilisations),
                (unsigned long long)(counters.faultins - before.faultins));
    before = counters;
    const auto s_lookup = b.entry("_s_lookup");
    long found = 0;
    const double looking = measure("s_lookup", kKeys, "lookups", [&](long i) {
        b.string(8, key_text(i));
        std::vector<uint8_t> blk{0, 0};
        append(blk, b.pid_bytes(b.slot(8)));
        append(blk, b.pid_bytes(b.slot(7)));
        b.call(s_lookup, blk);
        found += b.pid_bytes(platform::linear(b.stack, kBlock + 18)) != std::vector<uint8_t>(16, 0);
    });
    std::printf("           %llu collections, %llu stabilisations, %llu faultins; %ld found\n",
                (unsigned long long)(counters.collections - before.collections),
                (unsigned long long)(counters.stabilisations - before.stabilisations),
                (unsigned long long)(counters.faultins - before.faultins), found);

    std::unordered_map<std::string, int> map;
    const double map_inserting = measure("map insert", kKeys, "entries", [&](long i) { map[key_text(i)] = int(i); });
    long map_found = 0;
    const double map_looking =
        measure("map find", kKeys, "lookups", [&](long i) { map_found += map.count(key_text(i)); });
    std::printf("ratio      tab_insp %.0fx, s_lookup %.0fx slower than the map (%ld found);\n"
                "           without making the keys: %.0fx and %.0fx\n",
                inserting / map_inserting, looking / map_looking, map_found,
                (inserting - making) / map_inserting, (looking - making) / map_looking);

    // ---- a table that stays in memory ---------------------------------
    constexpr long kResident = 1000;
    b.call(b.entry("_mcktab"), mck);
    b.mem().write_block(b.slot(6), b.pid_bytes(platform::linear(b.stack, kBlock + 2)).data(), 16);
    for (long i = 0; i < kResident; ++i) {
        b.string(8, key_text(i));
        std::vector<uint8_t> blk{0, 0};
        append(blk, b.pid_bytes(b.slot(8)));
        append(blk, b.pid_bytes(b.slot(8)));
        append(blk, b.pid_bytes(b.slot(6)));
        b.call(tab_insp, blk);
    }
    // The keys of the calls, made once and kept in a pointer vector.
    std::vector<uint8_t> keys{0, 0};
    append(keys, {1, 16});
    append(keys, std::vector<uint8_t>(16, 0));
    append(keys, {uint16_t(kResident - 1), 0});
    b.call(b.entry("_iliffepntr"), keys);
    b.mem().write_block(b.slot(5), b.pid_bytes(b.pid_register()).data(), 16);
    const auto subvassp = b.entry("_subvassp");
    for (long i = 0; i < kResident; ++i) {
        b.string(8, key_text(i));
        std::vector<uint8_t> blk{0, 0};
        append(blk, b.pid_bytes(b.slot(8)));
        append(blk, {uint16_t(i)});
        append(blk, b.pid_bytes(b.slot(5)));
        b.call(subvassp, blk);
    }
    auto key_of = [&](long i) {
        std::vector<uint8_t> blk{0, 0};
        append(blk, {uint16_t(i % kResident)});
        append(blk, b.pid_bytes(b.slot(5)));
        b.call(subvp, blk);
        return b.pid_bytes(platform::linear(b.stack, kBlock + 4));
    };
    before = counters;
    const double resident_inserting = measure("resident tab_insp", kKeys, "entries", [&](long i) {
        const std::vector<uint8_t> key = key_of(i);
        std::vector<uint8_t> blk{0, 0};
        append(blk, key);
        append(blk, key);
        append(blk, b.pid_bytes(b.slot(6)));
        b.call(tab_insp, blk);
    });
    const double resident_looking = measure("resident s_lookup", kKeys, "lookups", [&](long i) {
        const std::vector<uint8_t> key = key_of(i);
        std::vector<uint8_t> blk{0, 0};
        append(blk, key);
        append(blk, b.pid_bytes(b.slot(6)));
        b.call(s_lookup, blk);
    });
    const double fetching = measure("subvp (the keys)", kKeys, "reads", [&](long i) { key_of(i); });
    std::printf("           %llu collections, %llu stabilisations, %llu faultins\n",
                (unsigned long long)(counters.collections - before.collections),
                (unsigned long long)(counters.stabilisations - before.stabilisations),
                (unsigned long long)(counters.faultins - before.faultins));
    std::unordered_map<std::string, int> small;
    for (long i = 0; i < kResident; ++i) small[key_text(i)] = int(i);
    std::vector<std::string> small_keys;
    for (long i = 0; i < kResident; ++i) small_keys.push_back(key_text(i));
    const double small_inserting = measure("resident map insert", kKeys, "entries",
                                           [&](long i) { small[small_keys[size_t(i % kResident)]] = int(i); });
    long small_found = 0;
    const double small_looking = measure("resident map find", kKeys, "lookups", [&](long i) {
        small_found += small.count(small_keys[size_t(i % kResident)]);
    });
    std::printf("ratio      resident tab_insp %.0fx, s_lookup %.0fx slower than the map (%ld found),\n"
                "           without fetching the keys %.0fx and %.0fx\n",
                resident_inserting / small_inserting, resident_looking / small_looking, small_found,
                (resident_inserting - fetching) / small_inserting, (resident_looking - fetching) / small_looking);

    // ---- _bind of a segment already loaded ------------------------------
    // Four procedures; the last one's header is the fourth of the chain.
    std::vector<uint8_t> image{0xE9, 0, 0};
    for (const char* name : {"alpha", "beta", "gamma", "delta"}) {
        const size_t at = image.size();
        image.insert(image.end(), {0xE9, 0, 0, uint8_t(std::strlen(name)), 0});
        image.insert(image.end(), name, name + std::strlen(name));
        image.insert(image.end(), {9, 0, 'p', 'r', 'o', 'c', '(', ')', 'i', 'n', 't', 0xB8, 1, 0, 0xCB});
        image[at + 1] = uint8_t(image.size() - at - 3);
    }
    image.push_back(0xC3);
    std::ofstream(folder / "arith.out", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    b.string(9, "delta");
    b.string(10, "proc()int");
    b.string(11, "arith");
    const auto bind = b.entry("_bind");
    const double binding = measure("bind", 1'000'000, "binds", [&](long) {
        std::vector<uint8_t> blk{0, 0};
        append(blk, b.pid_bytes(b.slot(11)));
        append(blk, b.pid_bytes(b.slot(10)));
        append(blk, b.pid_bytes(b.slot(9)));
        b.call(bind, blk);
    });
    std::printf("           %.3f microseconds a bind\n", binding * 1e6 / 1'000'000);
    return 0;
}
