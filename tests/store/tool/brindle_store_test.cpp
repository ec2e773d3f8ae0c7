// brindle-store end to end: on the stores the examples make, on a store
// made through the store's own code, and on copies of it damaged in each
// way that check must find (and opendb refuse, where the header is hurt).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <cstring>
#include <map>
#include <memory>

#include "brindle-store/init.h"
#include "brindle-store/pid_argument.h"
#include "brindle-store/session.h"
#include "host/platform_adapters.h"
#include "platform/pc.h"
#include "store/chunks/chunk_store.h"
#include "support/brindle_run.h"
#include "base/little_endian.h"
#include "store/config/store_lock.h"
#include "support/fakes.h"
#include "support/procedure_call.h"
#include "support/recording_streams.h"
#include "support/scratch_runtime.h"
#include "support/store_config.h"
#include "store/tool/tool_run.h"

namespace store {
namespace {

namespace fs = std::filesystem;
using store_tests::file_text;
using store_tests::Ran;
using store_tests::run_in;

// Runs brindle-store as a separate program on host folders and judges it by its exit status, its
// text and the files it leaves. Several tests begin with MadeStore, which fills a folder through a
// HostStore and closes the store before the tool looks at it; others make their store by running
// brindle or a scratch run-time system. For the damage test a Session first reports where each
// index record lies, an entry of kDamages then changes bytes in index, pidlam or heap, and check
// has to name the harm. Sessions and locks held by the test must end before the next tool run,
// unless the refusal itself is being tested.
Ran tool(const fs::path& folder, const std::vector<std::string>& args) { return run_in(folder, "brindle-store", args); }

using Bytes = std::vector<uint8_t>;

Bytes file_bytes(const fs::path& p) {
    const std::string s = file_text(p);
    return Bytes(s.begin(), s.end());
}
// The stream is a temporary, so the file is closed when the statement ends and a program started
// next sees all the bytes.
void write_file(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()), long(b.size()));
}
// The store's files hold little-endian numbers whatever the host's byte order; the caller makes
// sure that at + 4 lies inside the vector.
void put32(Bytes& b, size_t at, uint32_t v) { base::put_le(b.data() + at, v, 4); }
uint32_t get32(const Bytes& b, size_t at) { return base::get_le(b.data() + at, 4); }

// The store's own chunk store over the DOS of a PC whose drive C: is a
// host folder.
struct HostStore {
    // Static because it runs in the constructor's initializer list, where pc needs its finished
    // configuration before any member exists.
    static platform::PcConfig on(const fs::path& folder) {
        platform::PcConfig config;
        config.drive_c = folder.string();
        return config;
    }
    // The host process is created in the body, when dos, files and store have already been built
    // on pc.
    explicit HostStore(const fs::path& folder) : pc(on(folder)) { pc.dos().create_host_process({}, "TEST"); }
    platform::Memory& memory() { return pc.machine().memory(); }

    // Members are built in the order they are declared: dos needs pc, files needs dos, streams and
    // fatal, and store needs pc's memory and files. Moving one up would hand out a reference to an
    // object not yet built.
    platform::Pc pc;
    host::DosFileServices dos{pc.dos()};
    test_support::RecordingStreams streams;
    test_support::ThrowingFatal fatal;
    FilePrimitives files{dos, streams.out, fatal};
    ChunkStore store{pc.machine().memory(), files};
};

// A store made in a host folder through the store's own putchunk: 40
// pointer vectors (haspids), each naming the one before it, the first a
// root; five buckets' worth of chains through the overflow area.
class MadeStore {
public:
    // Other expectations hang on this number: 40 objects of 48 bytes make the 1920-byte heap, and
    // the next free index position 4865 is 139 slots of 35 bytes, 100 buckets and 39 overflow
    // slots.
    static constexpr int kObjects = 40;
    // Tue Dec 22 03:04:05 2026, a fixed time so that the PIDs, and with them the index layout, are
    // the same in each run.
    static constexpr int32_t kTime = 1797908645;

    // Empties the folder, writes a configuration, lets opendb make the files and stores the
    // objects in order. Because they go in one after another, object i starts at heap position 48
    // * i, which the dump and damage tests rely on.
    explicit MadeStore(const fs::path& folder) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        test_support::write_store_config(folder);
        HostStore host(folder);
        ChunkStore& s = host.store;
        s.opendb("made");
        platform::Memory& m = host.memory();
        for (int i = 0; i < kObjects; ++i) {
            Bytes object = bytes_of(i);
            // Clears the 35-byte entry left by the previous object, so that the fields not set
            // below start from zero.
            for (uint32_t k = 0; k < kEntrySize; ++k) m.write8(kEntry + k, 0);
            pid(i).write(m, kEntry);
            m.write8(kEntry + kEntryAttr, 0x10);
            m.write8(kEntry + kEntryAttrmask, 0xFF);
            // Only object 0 is a root; the others are reached from files or from the object after
            // them, which is what the pack of the reachable depends on.
            m.write8(kEntry + kEntryFlags, uint8_t(kFlagHaspids | (i == 0 ? kFlagRoot : 0)));
            m.write_block(kData, object.data(), uint32_t(object.size()));
            s.putchunk(kEntry, kData, uint16_t(object.size()));
        }
        // Closes the store before the constructor returns, so the tests can run the tools on
        // finished files.
        s.closedb();
    }
    // Serial i, created in one of five seconds: many share a bucket.
    static Pid pid(int i) {
        // The time takes off the i that the serial adds, so the hash key is kTime + 0x100 + i % 5
        // * 100. Objects 5 apart therefore have equal keys: 8 and 13 both add 300. The i in serial
        // and random part still keeps the PIDs apart.
        Pid p;
        p.set_serial(uint16_t(0x100 + i));
        p.set_creation_time(kTime + i % 5 * 100 - i);
        p.set_random_part(0xC0DE0000u + uint32_t(i));
        p.bytes[2] = 1;
        p.bytes[4] = 2;
        p.bytes[6] = 0xFF;
        return p;
    }
    // A pointer vector 1..2: the PID of object i - 1 (nil for the first), nil.
    static Bytes bytes_of(int i) {
        // 16 bytes of vector header followed by two 16-byte elements at 16 and 32. Bytes left zero
        // read as a nil PID, so object 0 refers to nothing and object i only to i - 1.
        Bytes b(48, 0);
        b[0] = 1;
        if (i > 0) {
            const Pid before = pid(i - 1);
            std::copy(before.bytes.begin(), before.bytes.end(), b.begin() + 16);
        }
        return b;
    }

private:
    // Places in emulated memory, 64 KB apart, so that the entry and the object's bytes cannot
    // overlap.
    static constexpr uint32_t kEntry = 0x20000, kData = 0x30000;
};

class BrindleStoreTest : public ::testing::Test {
protected:
    // The folder carries the test's name, so tests that run at the same time do not share a store.
    fs::path dir = fs::current_path() / "host-scratch" /
                   (std::string("BrindleStore.") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(BrindleStoreTest, TheExamplesStoresAreSoundAndSurviveAPack) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Takes only the files directly in the examples folder; the store the runs build stays in the
    // scratch copy and the source tree is not touched.
    for (const auto& e : fs::directory_iterator(fs::path(BRINDLE_SOURCE) / "examples"))
        if (e.is_regular_file()) fs::copy_file(e.path(), dir / e.path().filename());
    // Every example as its README line runs it, on one store.
    const std::vector<std::vector<std::string>> runs = {
        {"hello.b"},     {"recursion.b"},          {"words.b"},  {"sort.b"},
        {"linked_list.b"}, {"tree.b"},             {"line_count.b", "hello.b"}, {"numbered.b"},
        {"notes.b", "add", "buy milk"}, {"notes.b", "add", "call Ada"}, {"notes.b", "list"}};
    // The order matters: the runs share one store, and the last one lists the two notes added just
    // before it. Checking after each run ties any damage to the program that caused it.
    for (const auto& args : runs) {
        EXPECT_EQ(run_in(dir, "brindle", args).status, 255) << args[0];
        const Ran checked = tool(dir, {"check"});
        EXPECT_EQ(checked.status, 0) << args[0] << ": " << checked.out << checked.err;
        EXPECT_EQ(checked.out.rfind("sound: ", 0), 0u) << args[0];
    }
    EXPECT_EQ(tool(dir, {"info"}).status, 0);
    const Ran listed = tool(dir, {"list"});
    EXPECT_EQ(listed.status, 0);
    // The notebook's root: a structure.
    const size_t root_line = listed.out.find("(root haspids)");
    ASSERT_NE(root_line, std::string::npos) << listed.out;
    // Goes back to the start of the line with the root mark and takes the 56 characters of the
    // PID's text. On the very first line rfind gives npos, and npos + 1 wraps to 0, the right
    // start.
    const std::string root = listed.out.substr(listed.out.rfind('\n', root_line) + 1, 56);
    const Ran dumped = tool(dir, {"dump", root});
    EXPECT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_NE(dumped.out.find("structure of class "), std::string::npos) << dumped.out;

    // The listing is taken before the packs as the standard for both later ones: moving the
    // objects must not change what the program reads.
    const std::string notes = run_in(dir, "brindle", {"notes.b", "list"}).out;
    EXPECT_EQ(tool(dir, {"pack"}).status, 0);
    EXPECT_EQ(tool(dir, {"check"}).status, 0);
    EXPECT_EQ(run_in(dir, "brindle", {"notes.b", "list"}).out, notes) << "the notes after the pack";
    // Here notes.pid supplies a starting point in addition to the roots, so what it leads to must
    // survive the dropping of unreachable objects.
    const Ran packed = tool(dir, {"pack", "--reachable", "notes.pid"});
    EXPECT_EQ(packed.status, 0) << packed.err;
    EXPECT_EQ(tool(dir, {"check"}).status, 0);
    EXPECT_EQ(run_in(dir, "brindle", {"notes.b", "list"}).out, notes) << "the notes after a pack of the reachable";
}

TEST_F(BrindleStoreTest, DumpDecodesStringsVectorsAndStructures) {
    MadeStore made(dir);
    // Object 3 lies at 3 * 48 = 144 in the heap, and its first element names object 2.
    const Ran one = tool(dir, {"dump", brindle_store::pid_hex(MadeStore::pid(3))});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, "pid    " + pidtext(MadeStore::pid(3)) + "\nsize   48 bytes at heap position 144\n" +
                           "attr   10  mask ff  flags 20 (haspids)\nvector of 2 elements of 16 bytes, 1 to 2\n" +
                           "  [1] pid " + pidtext(MadeStore::pid(2)) + "\n  [2] nil\n");
    EXPECT_EQ(tool(dir, {"dump", pidtext(MadeStore::pid(3))}).out, one.out) << "the PID's text works as well";
    // The store was filled with objects 0 to 39, so 99 gives a well-formed PID that is not in it.
    // That must fail with status 1 and a message, unlike text that is no PID at all.
    const Ran unknown = tool(dir, {"dump", brindle_store::pid_hex(MadeStore::pid(99))});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("the store holds no object"), std::string::npos);
}

TEST_F(BrindleStoreTest, DumpShowsATableWithItsKeysAndValues) {
    {
        // A table made by the table procedures of a run-time system, a root.
        test_support::ScratchRuntime s(dir, "tables", 0x1000, 0xFF00);
        host::Runtime& rt = *s.rt;
        platform::Memory& m = rt.machine().memory();
        const uint32_t cells = platform::linear(s.stack, 0xFF00);  // above SP: the stack range
        // Puts an argument block on the emulated stack at SS:sp and points SP at it, the place
        // where the stub called next finds its arguments.
        auto block_at = [&](uint16_t sp, const Bytes& bytes) {
            m.write_block(platform::linear(s.stack, sp), bytes.data(), uint32_t(bytes.size()));
            rt.machine().cpu().set(platform::cpu::SP, sp);
        };
        // _defpidreg: +2 the PID register (SS:FFE0), +6 the line cell (SS:FFF8).
        Bytes registration(10, 0);
        // Each far pointer is an offset followed by its segment, here the stack segment.
        base::put_le(registration.data() + 2, 0xFFE0, 2);
        base::put_le(registration.data() + 4, s.stack, 2);
        base::put_le(registration.data() + 6, 0xFFF8, 2);
        base::put_le(registration.data() + 8, s.stack, 2);
        block_at(0xF000, registration);
        test_support::call_stub(rt.machine(), rt.procedures().entry("_defpidreg"));
        block_at(0xF000, Bytes(18, 0));  // _mcktab: the leading word, a nil default
        test_support::call_stub(rt.machine(), rt.procedures().entry("_mcktab"));
        // _mcktab leaves the new table's PID in the block where the nil default stood, 2 bytes
        // above SP.
        const Pid table = Pid::read(m, platform::linear(s.stack, 0xF002));
        // Kept above the argument blocks, because the next block written at F000 overwrites the
        // place the PID was returned in.
        table.write(m, cells);
        const std::pair<const char*, int16_t> entries[] = {{"apple", 3}, {"pear", 5}, {"fig", -7}};
        for (const auto& [key, value] : entries) {
            // Leaves the 16-byte string value for the key next to the table's PID, from where it
            // is copied into the argument block.
            rt.strings().mkstring(key, cells + 16, uint32_t(std::strlen(key)));
            // _tab_insi: +0 leading word, +2 the integer, +4 the key, +20 the table
            Bytes b(36, 0);
            // The integer goes in as two's complement, -7 as FFF9, and the dump must show it as
            // negative again.
            base::put_le(b.data() + 2, uint16_t(value), 2);
            m.read_block(cells + 16, b.data() + 4, 16);
            m.read_block(cells, b.data() + 20, 16);
            block_at(0xF000, b);
            test_support::call_stub(rt.machine(), rt.procedures().entry("_tab_insi"));
        }
        // Made a root before the run-time system ends, so that the table counts as reachable in
        // its own right.
        rt.heap().makeroot(table);
        block_at(0xF000, Bytes(2, 0));
        test_support::call_stub(rt.machine(), rt.procedures().entry("_terminate"));
        // A PID file is the 16 raw bytes. It also carries the PID out of this scope, which must
        // end before the tool opens the store.
        std::ofstream(dir / "table.pid", std::ios::binary).write(reinterpret_cast<const char*>(table.bytes.data()), 16);
    }
    const Pid table = Pid::from(file_bytes(dir / "table.pid").data());
    const Ran dumped = tool(dir, {"dump", brindle_store::pid_hex(table)});
    EXPECT_EQ(dumped.status, 0) << dumped.err;
    // Each line is looked for by itself, so the test does not depend on the order in which the
    // table's rows are printed.
    for (const char* line : {"table, 3 entries made since it was made or last grew, absent keys give nil\n",
                             "  \"apple\" -> integer 3\n", "  \"pear\" -> integer 5\n", "  \"fig\" -> integer -7\n",
                             "  3 keys in 3 rows\n"})
        EXPECT_NE(dumped.out.find(line), std::string::npos) << line << " in\n" << dumped.out;
    EXPECT_EQ(tool(dir, {"check"}).status, 0);
}

TEST_F(BrindleStoreTest, PackKeepsEveryObjectAndShrinksTheHeap) {
    MadeStore made(dir);
    // Every object again with another size: the old bytes stay, unused.
    {
        HostStore host(dir);
        ChunkStore& s = host.store;
        s.opendb("again");
        platform::Memory& m = host.memory();
        for (int i = 0; i < MadeStore::kObjects; i += 2) {
            Record r;
            int32_t at = 0;
            // The stored record serves as the new entry, so attributes and flags stay as they were
            // and only size and place change.
            ASSERT_TRUE(s.findentry(MadeStore::pid(i), r, at));
            m.write_block(0x20000, r.bytes.data(), kEntrySize);
            Bytes longer = MadeStore::bytes_of(i);
            longer.resize(64, 0);
            m.write_block(0x30000, longer.data(), 64);
            // The PID is already known, so putchunk appends the 64 bytes and redirects the record.
            // The 48 old bytes stay behind in the heap: 20 even objects leave 960.
            s.putchunk(0x20000, 0x30000, 64);
        }
        s.closedb();
    }
    const size_t before = fs::file_size(dir / "heap");
    EXPECT_NE(tool(dir, {"info"}).out.find("heap file      " + std::to_string(before) + " bytes, 960 of them used by no record"),
              std::string::npos);
    const Ran packed = tool(dir, {"pack"});
    EXPECT_EQ(packed.status, 0) << packed.err;
    // The heap goes from 1920 + 20 * 64 = 3200 bytes to 2240, which is 20 objects of 48 bytes and
    // 20 of 64.
    EXPECT_EQ(fs::file_size(dir / "heap"), before - 960);
    EXPECT_EQ(tool(dir, {"check"}).status, 0);
    brindle_store::Session session(dir.string(), brindle_store::Session::Open::Verified);
    for (int i = 0; i < MadeStore::kObjects; ++i) {
        const auto r = session.find(MadeStore::pid(i));
        ASSERT_TRUE(r) << i;
        Bytes want = MadeStore::bytes_of(i);
        // Even objects must come back in their longer form; the old 48 bytes here would mean that
        // pack followed a stale place.
        if (i % 2 == 0) want.resize(64, 0);
        EXPECT_EQ(session.bytes(*r), want) << i;
        EXPECT_EQ(r->flags(), kFlagHaspids | (i == 0 ? kFlagRoot : 0)) << i;
    }
    // The lock file stays in the folder, while the new heap and the journal that pack works with
    // must be gone once it has succeeded.
    EXPECT_TRUE(fs::exists(dir / "7layer.lck"));
    EXPECT_FALSE(fs::exists(dir / "heap.new"));
    EXPECT_FALSE(fs::exists(dir / "7layer.jnl"));
}

TEST_F(BrindleStoreTest, PackOfTheReachableKeepsWhatTheRootsAndTheFilesReach) {
    MadeStore made(dir);
    const Pid twenty = MadeStore::pid(20);
    // Object 20 names 19, that one 18, and so on down to the root 0: 21 objects of 48 bytes, hence
    // 1008 bytes kept and 19 objects dropped.
    write_file(dir / "some.pid", Bytes(twenty.bytes.begin(), twenty.bytes.end()));
    const Ran packed = tool(dir, {"pack", "--reachable", "some.pid"});
    EXPECT_EQ(packed.status, 0) << packed.err;
    EXPECT_EQ(packed.out, "packed: heap 1920 -> 1008 bytes, 21 objects kept, 19 unreachable dropped\n");
    brindle_store::Session session(dir.string(), brindle_store::Session::Open::Verified);
    for (int i = 0; i < MadeStore::kObjects; ++i) EXPECT_EQ(bool(session.find(MadeStore::pid(i))), i <= 20) << i;
}

TEST_F(BrindleStoreTest, AStoreInUseIsRefused) {
    MadeStore made(dir);
    StoreLock brindle;
    // The lock is held by the test's own process under the name brindle, which is why the refusal
    // has to show getpid().
    ASSERT_EQ(brindle.acquire(dir.string(), "brindle"), "");
    const Ran refused = tool(dir, {"check"});
    // Status 3 sets a store in use apart from the 1 that stands for damage or a failed command.
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.err, "brindle-store: the store in " + fs::weakly_canonical(dir).string() +
                               " is in use by brindle (process " + std::to_string(getpid()) +
                               "); try again when it has ended\n");
    brindle.release();
    // The same command succeeds once the lock is released, so the lock alone caused the refusal.
    EXPECT_EQ(tool(dir, {"check"}).status, 0);
}

TEST_F(BrindleStoreTest, InitWritesTheDefaultConfigurationOnce) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    EXPECT_EQ(tool(dir, {"init"}).status, 0);
    // The machine number differs from host to host, so the expected text is built from the same
    // number instead of being written out here.
    const auto id = brindle_store::host_machine_id();
    EXPECT_EQ(file_text(dir / "7layer.sys"), brindle_store::default_configuration(id));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "nothing else is made";
    // A one-byte file cannot be mistaken for the default text: if the second init wrote anything,
    // the comparison below would show it.
    write_file(dir / "7layer.sys", Bytes{'x'});
    const Ran again = tool(dir, {"init"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(file_text(dir / "7layer.sys"), "x");
    // brindle reads what init wrote.
    fs::remove(dir / "7layer.sys");
    tool(dir, {"init"});
    fs::copy_file(fs::path(BRINDLE_PROGRAMS) / "host_exit.com", dir / "tb.exe");
    // The first start makes the store files from the configuration, so the check after it has a
    // store to look at.
    EXPECT_EQ(run_in(dir, "brindle", {}).status, 0);
    EXPECT_EQ(tool(dir, {"check"}).status, 0);
}

// Each kind of damage, made on a sound store, and what check says of it.
struct Damage {
    const char* name;
    const char* found;    // in check's output
    bool header;          // opendb refuses the store too
    // Receives the folder and the records as they were located in the sound store; the positions
    // stay usable because the damage changes files without reordering slots.
    std::function<void(const fs::path&, const std::vector<brindle_store::Located>&)> make;
};

// The index's chains as they are: for each overflow record, where it is
// linked from.
struct Chains {
    std::map<int32_t, int32_t> from;  // position -> the position linking to it
    explicit Chains(const std::vector<brindle_store::Located>& records) {
        // A next position of 0 ends a chain, so such records add no link.
        for (const auto& l : records)
            if (l.record.nextpos()) from[l.record.nextpos()] = l.position;
    }
    // A chain with two overflow records: {first, second}.
    std::pair<int32_t, int32_t> two(const std::vector<brindle_store::Located>& records) const {
        // Positions below 3500 are the 100 bucket slots of 35 bytes. The search starts at a
        // bucket's record, follows its link to the first overflow record and accepts it only if
        // that one links on.
        for (const auto& l : records)
            if (l.position < 3500 && from.count(l.record.nextpos()) && l.record.nextpos())
                for (const auto& m : records)
                    if (m.position == l.record.nextpos() && m.record.nextpos()) return {m.position, m.record.nextpos()};
        // Reached only when no chain is long enough. Callers do not test for it and would patch
        // slot 0, so MadeStore has to keep its chains long.
        return {0, 0};
    }
};

// Rewrites the whole file with one field changed and its length kept. The field must lie inside
// the file, and 2-byte fields such as serial and size need bytes = 2 to spare what follows them.
void patch(const fs::path& file, size_t at, uint32_t value, int bytes = 4) {
    Bytes b = file_bytes(file);
    base::put_le(b.data() + at, value, bytes);
    write_file(file, b);
}

// Callers turn the result into a file offset without testing for -1, so the object number must be
// below kObjects.
int32_t position_of(const std::vector<brindle_store::Located>& records, int object) {
    for (const auto& l : records)
        if (l.record.pid() == MadeStore::pid(object)) return l.position;
    return -1;
}

// The numbers in the expected messages follow from MadeStore: nextfree is 139 * 35 = 4865 and the
// heap has 1920 bytes. Changing the count or size of its objects means working them out again.
const Damage kDamages[] = {
    {"a misaligned next free slot", "nextfree 4866 is not the position 4865", true,
     [](const fs::path& d, const auto&) { patch(d / "pidlam", 12, get32(file_bytes(d / "pidlam"), 12) + 1); }},
    {"a header that lags behind the index", "overflow slots from nextfree", true,
     [](const fs::path& d, const auto&) {
         // Count and position move together, one more free slot and 35 bytes less, so the header
         // agrees with itself; only the used slot at the new position gives it away.
         Bytes h = file_bytes(d / "pidlam");
         put32(h, 8, get32(h, 8) + 1);
         put32(h, 12, get32(h, 12) - 35);
         write_file(d / "pidlam", h);
     }},
    {"a short index file", "the index file holds 140 records, the header 150", true,
     [](const fs::path& d, const auto&) { fs::resize_file(d / "index", 140 * 35); }},
    {"a chain that loops", "loops from index position", false,
     [](const fs::path& d, const auto& records) {
         // The second overflow record is linked back to the first, so a walk along the chain would
         // not end.
         auto [first, second] = Chains(records).two(records);
         patch(d / "index", size_t(second) + kEntryNextpos, uint32_t(first));
     }},
    {"a link to no slot", "which is no overflow slot", false,
     [](const fs::path& d, const auto& records) {
         // 17 is no multiple of 35, so no slot can begin there.
         patch(d / "index", size_t(Chains(records).two(records).first) + kEntryNextpos, 17);
     }},
    {"a link to a free slot", "leads to the free slot", false,
     [](const fs::path& d, const auto& records) {
         // Slot 149 is the last of the 150 and lies beyond nextfree at slot 139, so it is well
         // placed but empty.
         patch(d / "index", size_t(Chains(records).two(records).first) + kEntryNextpos, 149 * 35);
     }},
    {"a record on no chain", "lies on no chain", false,
     [](const fs::path& d, const auto& records) {
         // Ending the chain at the first overflow record leaves the second, still a valid record,
         // without a link to it.
         auto [first, second] = Chains(records).two(records);
         patch(d / "index", size_t(first) + kEntryNextpos, 0);
         (void)second;
     }},
    {"a record in another bucket's chain", "not of its own bucket", false,
     [](const fs::path& d, const auto& records) { patch(d / "index", size_t(position_of(records, 7)), 0x7777, 2); }},
    {"a PID twice", "stands twice in the index", false,
     [](const fs::path& d, const auto& records) {
         Bytes index = file_bytes(d / "index");
         // 8 and 13 have the same hash key, so the copied PID is still in its proper bucket and
         // the repetition is the only thing wrong.
         const int32_t a = position_of(records, 8), b = position_of(records, 13);
         std::copy_n(index.begin() + a, 16, index.begin() + b);
         write_file(d / "index", index);
     }},
    {"bytes beyond the heap file", "lie beyond the heap file's 1920 bytes", false,
     [](const fs::path& d, const auto& records) {
         // Object 9 is 48 bytes long, so from 1900 it would run to 1948.
         patch(d / "index", size_t(position_of(records, 9)) + kEntryWhere, 1900);
     }},
    {"two objects on the same bytes", "share heap bytes at 480", false,
     [](const fs::path& d, const auto& records) {
         // 480 is 10 * 48, where object 10 lies; object 11 belongs at 528.
         patch(d / "index", size_t(position_of(records, 11)) + kEntryWhere, 480);
     }},
    {"a record of size 0", "has size 0", false,
     [](const fs::path& d, const auto& records) {
         patch(d / "index", size_t(position_of(records, 12)) + kEntrySizeField, 0, 2);
     }},
    {"a reference to an object the store lacks", "which the store lacks", false,
     [](const fs::path& d, const auto&) {
         Bytes heap = file_bytes(d / "heap");
         const Pid gone = MadeStore::pid(99);
         // Overwrites the first element of object 5, which named object 4, with a PID that was not
         // stored.
         std::copy(gone.bytes.begin(), gone.bytes.end(), heap.begin() + 5 * 48 + 16);
         write_file(d / "heap", heap);
     }},
};

TEST_F(BrindleStoreTest, CheckFindsEachKindOfDamage) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // Each damage starts from a store made anew, so one cannot hide or cause the finding of
        // another.
        MadeStore made(dir);
        std::vector<brindle_store::Located> records;
        {
            // The inner scope ends the session before the files are changed and before the tool
            // needs the store for itself.
            brindle_store::Session look(dir.string(), brindle_store::Session::Open::Verified);
            records = look.records();
        }
        ASSERT_EQ(records.size(), size_t(MadeStore::kObjects));
        damage.make(dir, records);
        const Ran checked = tool(dir, {"check"});
        EXPECT_EQ(checked.status, 1);
        EXPECT_NE(checked.out.find(damage.found), std::string::npos) << checked.out << checked.err;
        // The steps below concern opendb's refusal, expected only where the header no longer fits
        // the index; damage in chains, records or heap is left to check.
        if (!damage.header) continue;
        const Ran info = tool(dir, {"info"});
        EXPECT_EQ(info.status, 1);
        EXPECT_NE(info.err.find("store damaged: "), std::string::npos) << info.err;
        // copy_file fails if the target exists; MadeStore has emptied the folder in this round, so
        // there is no tb.exe from the round before.
        fs::copy_file(fs::path(BRINDLE_PROGRAMS) / "host_exit.com", dir / "tb.exe");
        // Taken after the damage and before the start of brindle, so the comparison shows whether
        // the refusal came before any write.
        const Bytes index = file_bytes(dir / "index"), pidlam = file_bytes(dir / "pidlam");
        const Ran run = run_in(dir, "brindle", {});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find("Chunk Management System reports error\n\tstore damaged"), std::string::npos)
            << run.out;
        EXPECT_EQ(file_bytes(dir / "index"), index) << "nothing written into a damaged store";
        EXPECT_EQ(file_bytes(dir / "pidlam"), pidlam);
    }
}

}  // namespace
}  // namespace store
