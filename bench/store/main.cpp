// store-bench: the store's chunk transfer against SQLite, both durable.
//
// For each workload (100 000 objects of 40 bytes, 20 000 objects of 1000
// bytes) both sides start from nothing in a fresh folder:
//   - the store: opendb on a new store, putchunk of every object (the index
//     expands on the way), closedb, whose commit goes through the journal
//     and waits for the disk; then a fresh store object opens the files
//     again and reads every object back with getchunk, and closes;
//   - SQLite: a WITHOUT ROWID table keyed by the same 16-byte PIDs, its
//     rollback journal (journal_mode DELETE) and synchronous NORMAL, every
//     object inserted in one transaction; then the database is opened again
//     and every object read back by key, in one read transaction.
// The store goes through the PC's DOS file layer, as in the product. Rates
// are objects per second, the best of three rounds for each side; the ratio
// is the store's rate over SQLite's.
//
// Then the cost of crash safety: a whole run's stabilise on a store of
// 20 000 objects of 200 bytes (every object written again with putchunk,
// as stabilise writes every live object, then the commit and closedb),
// durable (the journal and the disk) against the store as it was before it
// had commits (Durability::None: nothing waits, nothing is journalled), for
// a run that changed nothing, one that changed a tenth of the objects and
// added a tenth, and one that changed every object.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/streams.h"
#include "host/platform_adapters.h"
#include "platform/pc.h"
#include "store/chunks/chunk_store.h"
#include "store/config/file_primitives.h"
#include "store/pids/pid_generator.h"

namespace fs = std::filesystem;

namespace {

struct Abort : base::Fatal {
    [[noreturn]] void saerror(const std::string& message) override {
        std::fprintf(stderr, "store-bench: run-time error: %s\n", message.c_str());
        std::exit(2);
    }
};

struct Workload {
    const char* name;
    uint32_t count;
    uint16_t size;
};

constexpr int kRounds = 3;

struct Rates {
    double put, get;
};

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The objects: PIDs as newpid makes them (serials counting up, a new second
// every 500 objects) and bytes that differ from object to object.
struct Objects {
    std::vector<store::Pid> pids;
    std::vector<uint8_t> bytes;
    uint16_t size;
    Objects(uint32_t count, uint16_t size, int32_t first_second = 1797908645) : size(size) {
        store::PidGenerator g;
        g.seedpids(0x4321);
        for (uint32_t i = 0; i < count; ++i) pids.push_back(g.newpid(first_second + int32_t(i / 500), {1, 2, 0xFF}));
        bytes.resize(size_t(count) * size);
        uint32_t x = 12345;
        for (uint8_t& b : bytes) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    }
    const uint8_t* of(uint32_t i) const { return bytes.data() + size_t(i) * size; }
};

// The store's files in a folder, reached through the PC's DOS as brindle
// reaches them.
struct BenchFiles {
    explicit BenchFiles(const fs::path& folder) : pc(config_for(folder)) {
        std::ofstream(folder / "7layer.sys")
            << "INDEXFILE=index\r\nHEAPFILE=heap\r\nPIDLAMFILE=pidlam\r\nNEWINDEX=newindex\r\n"
               "OLDINDEX=oldindex\r\nMACHINEID=1 2 ff\r\n";
        pc.dos().create_host_process({}, "BENCH");
    }
    static platform::PcConfig config_for(const fs::path& folder) {
        platform::PcConfig config;
        config.drive_c = folder.string();
        return config;
    }
    platform::Memory& memory() { return pc.machine().memory(); }
    // The entry and the bytes as the PID table and the heap hold them.
    void put(store::ChunkStore& s, const store::Pid& pid, const uint8_t* bytes, uint16_t size) {
        platform::Memory& m = memory();
        pid.write(m, kEntry);
        m.write8(kEntry + store::kEntryFlags, store::kFlagHaspids);
        m.write_block(kData, bytes, size);
        s.putchunk(kEntry, kData, size);
    }
    static constexpr uint32_t kEntry = 0x20000, kData = 0x30000, kBuffer = 0x40000;

    platform::Pc pc;
    host::DosHandles handles{pc.dos()};
    base::StandardStreams streams{handles};
    Abort fatal;
    host::DosFileServices dos{pc.dos()};
    store::FilePrimitives files{dos, streams.out, fatal};
};

Rates run_store(const fs::path& folder, const Objects& objects) {
    auto files = std::make_unique<BenchFiles>(folder);
    platform::Memory& m = files->memory();
    const uint32_t n = uint32_t(objects.pids.size());
    Rates r{};

    {
        store::ChunkStore s(m, files->files);
        auto t0 = std::chrono::steady_clock::now();
        s.opendb("bench");
        for (uint32_t i = 0; i < n; ++i) files->put(s, objects.pids[i], objects.of(i), objects.size);
        s.closedb();
        r.put = n / seconds_since(t0);
    }
    {
        store::ChunkStore s(m, files->files);
        uint64_t sum = 0;
        auto t0 = std::chrono::steady_clock::now();
        s.opendb("bench");
        for (uint32_t i = 0; i < n; ++i) {
            s.getchunk(objects.pids[i], BenchFiles::kBuffer, objects.size);
            sum += m.read8(BenchFiles::kBuffer) + m.read8(BenchFiles::kBuffer + objects.size - 1u);
        }
        s.closedb();
        r.get = n / seconds_since(t0);
        uint64_t want = 0;
        for (uint32_t i = 0; i < n; ++i) want += objects.of(i)[0] + objects.of(i)[objects.size - 1];
        if (sum != want) {
            std::fprintf(stderr, "store-bench: the store gave back other bytes\n");
            std::exit(2);
        }
    }
    return r;
}

// What a run did to the store's objects before its stabilise.
struct RunShape {
    const char* name;
    uint32_t changed_every;  // every k-th object changed (0: none)
    uint32_t added_every;    // one new object per k stored ones (0: none)
};

// Seconds of one stabilise of such a run, with the store `durability` says.
double stabilise_seconds(const fs::path& folder, const Objects& stored, const Objects& fresh, const RunShape& run,
                         store::Durability durability) {
    auto files = std::make_unique<BenchFiles>(folder);
    const uint32_t n = uint32_t(stored.pids.size());
    {
        store::ChunkStore s(files->memory(), files->files);
        s.opendb("the store");
        for (uint32_t i = 0; i < n; ++i) files->put(s, stored.pids[i], stored.of(i), stored.size);
        s.closedb();
    }
    std::vector<uint8_t> bytes(stored.size);
    store::ChunkStore s(files->memory(), files->files);
    s.set_durability(durability);
    s.opendb("the run");
    auto t0 = std::chrono::steady_clock::now();
    s.begin_transaction();
    for (uint32_t i = 0; i < n; ++i) {
        std::memcpy(bytes.data(), stored.of(i), stored.size);
        if (run.changed_every && i % run.changed_every == 0) bytes[i % stored.size] ^= 0xFF;
        files->put(s, stored.pids[i], bytes.data(), stored.size);
        if (run.added_every && i % run.added_every == 0)
            files->put(s, fresh.pids[i / run.added_every], fresh.of(i / run.added_every), fresh.size);
    }
    s.commit();
    s.closedb();
    return seconds_since(t0);
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "store-bench: sqlite %s: %s\n", what, sqlite3_errmsg(db));
        std::exit(2);
    }
}

void exec(sqlite3* db, const char* sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql); }

Rates run_sqlite(const fs::path& folder, const Objects& objects) {
    const std::string file = (folder / "objects.db").string();
    const uint32_t n = uint32_t(objects.pids.size());
    Rates r{};
    {
        auto t0 = std::chrono::steady_clock::now();
        sqlite3* db = nullptr;
        check(sqlite3_open(file.c_str(), &db), db, "open");
        exec(db, "PRAGMA journal_mode=DELETE");
        exec(db, "PRAGMA synchronous=NORMAL");
        exec(db, "CREATE TABLE objects(pid BLOB PRIMARY KEY, data BLOB NOT NULL) WITHOUT ROWID");
        exec(db, "BEGIN");
        sqlite3_stmt* insert = nullptr;
        check(sqlite3_prepare_v2(db, "INSERT INTO objects VALUES(?1, ?2)", -1, &insert, nullptr), db, "prepare");
        for (uint32_t i = 0; i < n; ++i) {
            sqlite3_bind_blob(insert, 1, objects.pids[i].bytes.data(), 16, SQLITE_STATIC);
            sqlite3_bind_blob(insert, 2, objects.of(i), objects.size, SQLITE_STATIC);
            check(sqlite3_step(insert), db, "insert");
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec(db, "COMMIT");
        sqlite3_close(db);
        r.put = n / seconds_since(t0);
    }
    {
        uint64_t sum = 0;
        auto t0 = std::chrono::steady_clock::now();
        sqlite3* db = nullptr;
        check(sqlite3_open(file.c_str(), &db), db, "open");
        exec(db, "BEGIN");  // one read transaction: no lock and cache check per lookup
        sqlite3_stmt* select = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT data FROM objects WHERE pid = ?1", -1, &select, nullptr), db,
              "prepare");
        std::vector<uint8_t> buffer(objects.size);
        for (uint32_t i = 0; i < n; ++i) {
            sqlite3_bind_blob(select, 1, objects.pids[i].bytes.data(), 16, SQLITE_STATIC);
            check(sqlite3_step(select), db, "select");
            std::memcpy(buffer.data(), sqlite3_column_blob(select, 0), objects.size);
            sum += buffer[0] + buffer[objects.size - 1];
            sqlite3_reset(select);
        }
        sqlite3_finalize(select);
        exec(db, "COMMIT");
        sqlite3_close(db);
        r.get = n / seconds_since(t0);
        if (sum == 0) std::fprintf(stderr, "store-bench: sqlite gave back nothing\n");
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    // "store-bench store" times the store alone (for profiling).
    const bool store_only = argc > 1 && std::strcmp(argv[1], "store") == 0;
    const Workload workloads[] = {{"100000 x 40 bytes", 100000, 40}, {"20000 x 1000 bytes", 20000, 1000}};
    const fs::path base = fs::temp_directory_path() / ("brindle-store-bench-" + std::to_string(getpid()));
    std::printf("%-20s %-10s %14s %14s %8s\n", "workload", "operation", "store/s", "sqlite/s", "ratio");
    for (const Workload& w : workloads) {
        Objects objects(w.count, w.size);
        // Each side runs kRounds times from nothing; the best round counts,
        // so that a busy machine does not decide the ratio.
        Rates ours{0, 0}, theirs{store_only ? 1.0 : 0.0, store_only ? 1.0 : 0.0};
        for (int round = 0; round < kRounds; ++round) {
            fs::remove_all(base);
            fs::create_directories(base / "store");
            fs::create_directories(base / "sqlite");
            Rates o = run_store(base / "store", objects);
            ours = {std::max(ours.put, o.put), std::max(ours.get, o.get)};
            if (store_only) continue;
            Rates t = run_sqlite(base / "sqlite", objects);
            theirs = {std::max(theirs.put, t.put), std::max(theirs.get, t.get)};
        }
        std::printf("%-20s %-10s %14.0f %14.0f %8.2f\n", w.name, "putchunk", ours.put, theirs.put, ours.put / theirs.put);
        std::printf("%-20s %-10s %14.0f %14.0f %8.2f\n", w.name, "getchunk", ours.get, theirs.get, ours.get / theirs.get);
    }

    // The cost of crash safety on a whole run's stabilise.
    const Objects stored(20000, 200), fresh(2000, 200, 1797990000);
    const RunShape runs[] = {{"nothing changed", 0, 0}, {"a tenth changed, a tenth added", 10, 10},
                             {"every object changed", 1, 0}};
    std::printf("\n%-32s %12s %12s %8s\n", "stabilise of 20000 x 200 bytes", "durable ms", "unsafe ms", "cost");
    for (const RunShape& run : runs) {
        double durable = 1e9, unsafe = 1e9;
        for (int round = 0; round < kRounds; ++round) {
            for (auto [d, best] : {std::pair{store::Durability::Journalled, &durable}, {store::Durability::None, &unsafe}}) {
                fs::remove_all(base);
                fs::create_directories(base / "store");
                *best = std::min(*best, stabilise_seconds(base / "store", stored, fresh, run, d));
            }
        }
        std::printf("%-32s %12.2f %12.2f %7.2fx\n", run.name, durable * 1e3, unsafe * 1e3, durable / unsafe);
    }
    fs::remove_all(base);
    return 0;
}
