// objects-bench: the object heap and layer 3 in a whole run-time system
// (host::Runtime over a 640 KiB PC, the store in a scratch folder).
//
//   create    objects made per second, amortised over collections and
//             stabilisations: small objects, most dropped at once, every
//             64th linked into a chain that the PID register holds, so the
//             chain fills memory and is written out again and again
//   scan      the collector's bytes per second over the stack and over
//             objects with haspids (a collection of roots whose bytes hold
//             no PIDs, so every byte position is a candidate)
//   faultin   objects brought in from the store per second (the
//             stabilisations that memory pressure causes on the way are
//             part of the cost), beside SQLite reading the same objects by
//             their 16-byte keys from a WITHOUT ROWID table, journal and
//             synchronous off, after reopening
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/runtime.h"
#include "objects/heap.h"
#include "objects/pid_frame.h"
#include "store/layer3/object_store.h"
#include "support/scratch_runtime.h"

namespace fs = std::filesystem;

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A runtime with a registered "program": a stack of its own whose top
// 16 bytes are the PID register.
struct Program {
    // A fresh folder, or the store an earlier Program left there.
    explicit Program(const fs::path& folder, bool fresh = true)
        : scratch(folder, "objects-bench", 0x0400, 0x3FE0, fresh) {  // 16 KiB of stack
        start();
    }
    void start() { rt->control().lifecycle.initialise({0x3FF0, stack}, {0x0000, stack}); }
    void end() { rt->control().lifecycle.terminate(); }
    uint32_t pid_register() const { return platform::linear(stack, 0x3FF0); }
    objects::Heap& heap() { return rt->heap(); }
    store::ObjectStore& object_store() { return rt->object_store(); }
    platform::Memory& mem() { return rt->machine().memory(); }
    platform::cpu::Cpu& cpu() { return rt->machine().cpu(); }

    test_support::ScratchRuntime scratch;
    std::unique_ptr<host::Runtime>& rt = scratch.rt;
    uint16_t& stack = scratch.stack;
};

void create(const fs::path& folder) {
    Program p(folder, true);
    constexpr uint32_t kObjects = 1'000'000;
    objects::PidFrame frame(p.cpu(), p.mem(), 1);
    auto t0 = std::chrono::steady_clock::now();
    for (uint32_t i = 0; i < kObjects; ++i) {
        p.heap().newobject(20, true, frame[0]);
        if (i % 64 == 0) {
            // The chain: the new object points at the old head in the PID
            // register and becomes the head.
            p.heap().writepid(0, frame[0], p.pid_register());
            p.mem().write_block(p.pid_register(), p.mem().ram() + frame[0], 16);
        }
    }
    const double s = seconds_since(t0);
    const auto& c = p.object_store().counters();
    std::printf(
        "create   %9.0f objects/s  (DOS arena: %u objects of 20 bytes, %llu collections, %llu "
        "stabilisations)\n",
        kObjects / s, kObjects, (unsigned long long)c.collections,
        (unsigned long long)c.stabilisations);
    p.end();
}

void scan(const fs::path& folder) {
    Program p(folder);
    // Roots with haspids that fill most of the memory, bytes without PIDs.
    objects::PidFrame frame(p.cpu(), p.mem(), 1);
    int roots = 0;
    for (; roots < 18; ++roots) {
        p.heap().newobject(30000, true, frame[0]);
        p.heap().makeroot(frame[0]);
        const uint32_t at = p.heap().objaddr(frame[0]).address();
        uint32_t x = 0x1234567u + roots;
        for (uint32_t i = 0; i < 30000; ++i)
            p.mem().write8(at + i, uint8_t((x = x * 1664525u + 1013904223u) >> 24));
    }
    const uint64_t before = p.object_store().counters().bytes_scanned;
    constexpr int kRounds = 50;
    auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < kRounds; ++r) p.object_store().collect(0);
    const double s = seconds_since(t0);
    const double bytes = double(p.object_store().counters().bytes_scanned - before);
    std::printf(
        "scan     %9.1f MB/s       (%d objects of 30000 bytes and the stack, %d collections)\n",
        bytes / s / 1e6, roots, kRounds);
    p.end();
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "objects-bench: sqlite %s: %s\n", what, sqlite3_errmsg(db));
        std::exit(2);
    }
}

double sqlite_reads(const fs::path& folder, const std::vector<store::Pid>& pids,
                    const std::vector<std::vector<uint8_t>>& bytes) {
    const std::string file = (folder / "objects.db").string();
    fs::remove(file);
    sqlite3* db = nullptr;
    check(sqlite3_open(file.c_str(), &db), db, "open");
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE o(k BLOB PRIMARY KEY, v BLOB) WITHOUT ROWID", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO o VALUES(?,?)", -1, &put, nullptr), db, "prepare");
    for (size_t i = 0; i < pids.size(); ++i) {
        sqlite3_bind_blob(put, 1, pids[i].bytes.data(), 16, SQLITE_STATIC);
        sqlite3_bind_blob(put, 2, bytes[i].data(), int(bytes[i].size()), SQLITE_STATIC);
        check(sqlite3_step(put), db, "insert");
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    check(sqlite3_open(file.c_str(), &db), db, "reopen");
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
    sqlite3_stmt* get = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT v FROM o WHERE k=?", -1, &get, nullptr), db, "prepare");
    uint64_t sum = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (const store::Pid& pid : pids) {
        sqlite3_bind_blob(get, 1, pid.bytes.data(), 16, SQLITE_STATIC);
        check(sqlite3_step(get), db, "select");
        sum += static_cast<const uint8_t*>(sqlite3_column_blob(get, 0))[0];
        sqlite3_reset(get);
    }
    const double s = seconds_since(t0);
    sqlite3_finalize(get);
    sqlite3_close(db);
    if (sum == 0xFFFFFFFFFFull) std::printf(" ");
    return pids.size() / s;
}

void faultin(const fs::path& folder) {
    constexpr uint32_t kObjects = 20000;
    constexpr uint16_t kSize = 40;
    std::vector<store::Pid> pids;
    std::vector<std::vector<uint8_t>> bytes;
    {
        // One program makes the objects as roots and ends: all in the store.
        Program p(folder, true);
        objects::PidFrame frame(p.cpu(), p.mem(), 1);
        for (uint32_t i = 0; i < kObjects; ++i) {
            p.heap().newobject(kSize, false, frame[0]);
            p.heap().makeroot(frame[0]);
            std::vector<uint8_t> b(kSize);
            for (uint16_t k = 0; k < kSize; ++k) b[k] = uint8_t(i * 31 + k + 1);
            p.mem().write_block(p.heap().objaddr(frame[0]).address(), b.data(), kSize);
            pids.push_back(store::Pid::read(p.mem(), frame[0]));
            bytes.push_back(std::move(b));
        }
        p.end();
    }
    double rate;
    uint64_t stabilisations;
    {
        // The next run over the same files reads every one back.
        Program p(folder, false);
        uint64_t sum = 0, want = 0;
        auto t0 = std::chrono::steady_clock::now();
        for (uint32_t i = 0; i < kObjects; ++i) {
            sum += p.mem().read8(p.heap().objlinear(pids[i]));
            want += bytes[i][0];
        }
        rate = kObjects / seconds_since(t0);
        stabilisations = p.object_store().counters().stabilisations;
        if (sum != want) {
            std::fprintf(stderr, "objects-bench: faultin gave back other bytes\n");
            std::exit(2);
        }
        p.end();
    }
    const double sqlite = sqlite_reads(folder, pids, bytes);
    std::printf(
        "faultin  %9.0f objects/s  (DOS arena: %u objects of %u bytes, %llu stabilisations on the way)\n",
        rate, kObjects, kSize, (unsigned long long)stabilisations);
    std::printf("sqlite   %9.0f reads/s    (same objects by 16-byte key, WITHOUT ROWID)\n", sqlite);
    std::printf("ratio    %9.2f            (faultin rate / SQLite read rate)\n", rate / sqlite);
}

}  // namespace

// With arguments, only the named parts run ("create", "scan", "faultin").
int main(int argc, char** argv) {
    const fs::path base = fs::temp_directory_path() / ("objects-bench-" + std::to_string(getpid()));
    auto wanted = [&](const char* part) {
        if (argc < 2) return true;
        for (int i = 1; i < argc; ++i)
            if (std::string(argv[i]) == part) return true;
        return false;
    };
    if (wanted("create")) create(base / "create");
    if (wanted("scan")) scan(base / "scan");
    if (wanted("faultin")) faultin(base / "faultin");
    fs::remove_all(base);
    return 0;
}
