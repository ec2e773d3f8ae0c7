// values-bench: the vector and string procedures in a whole run-time system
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
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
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

void measure(const char* name, long calls, const char* unit, const std::function<void(long)>& body) {
    const auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; ++i) body(i);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-10s %11.0f %s/s  (%ld calls)\n", name, double(calls) / s, unit, calls);
}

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
    return 0;
}
