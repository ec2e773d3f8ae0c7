// The store over the host's adapters to the assembled PC: store files are
// DOS paths resolved inside drive C:, made through the PC's DOS, and the PID
// table's entries come from the DOS arena.
#include "host/platform_adapters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "memory/blocks.h"
#include "platform/pc.h"
#include "store/chunks/chunk_store.h"
#include "store/layer3/object_store.h"
#include "store/pids/pid_table.h"
#include "support/fakes.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Gives each test a PC whose drive C: is a host folder of its own, named from the process ID and
// the test's name so that parallel runs do not share files. The constructor builds upwards from
// the PC: a DOS process first, then the handles and streams, then the services that refer to them.
// No configuration is written here, so each test chooses what 7layer.sys holds, or that it is
// absent.
class StoreOnThePcTest : public ::testing::Test {
protected:
    StoreOnThePcTest() {
        drive = fs::temp_directory_path() / ("brindle-store-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(drive);
        fs::create_directories(drive / "Store");
        platform::PcConfig config;
        config.drive_c = drive.string();
        pc = std::make_unique<platform::Pc>(config);
        // A failure here is recorded and construction goes on, so the members below still exist
        // when the test body uses them.
        try {
            pc->dos().create_host_process({}, "TEST");
        } catch (const std::exception& e) {
            ADD_FAILURE() << "no host process: " << e.what();
        }
        handles = std::make_unique<Handles>(pc->dos());
        streams = std::make_unique<base::StandardStreams>(*handles);
        services = std::make_unique<Services>(pc->dos(), *streams, fatal);
    }
    // The start-up check of the store.
    void check() {
        // The name passed in is the caller that an error report shows, as in "opendb called from
        // brr".
        services->store.opendb("brr");
        services->store.closedb();
    }
    ~StoreOnThePcTest() override { fs::remove_all(drive); }

    // Binary mode keeps CR LF and LF as given. The temporary stream closes at the end of the
    // statement, so the file is complete before the store opens it.
    void write(const fs::path& p, const std::string& text) { std::ofstream(drive / p, std::ios::binary) << text; }
    std::string read(const fs::path& p) {
        // A file that can't be opened reads as empty text, the same as an empty file.
        std::ifstream in(drive / p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Standard output and error of the host, as text the test reads back.
    struct Handles : base::HandleIo {
        explicit Handles(platform::dos::Dos& dos) : dos(dos) {}
        bool write(uint16_t handle, const uint8_t* bytes, size_t n) override {
            (handle == 2 ? err : out).append(reinterpret_cast<const char*>(bytes), n);
            return true;
        }
        long read(uint16_t, uint8_t*, size_t) override { return 0; }
        bool is_device(uint16_t) override { return true; }
        platform::dos::Dos& dos;
        std::string out, err;
    };

    // The store and the block manager over the PC, as the host wires them.
    struct Services {
        Services(platform::dos::Dos& dos, base::StandardStreams& streams, base::Fatal& fatal)
            : storeerror(store::storeerror_report(fatal, streams.err)), memory(dos),
              blocks(memory, streams.out, storeerror), dos_files(dos),
              files(dos_files, streams.out, fatal), store(dos.machine().memory(), files),
              pid_maker(clock, store.settings().machine_id),
              pids(dos.machine().memory(), blocks, streams.out) {}
        // Members are initialised in the order declared here, and later ones are built from
        // earlier ones: blocks needs memory and storeerror, store needs files, which needs
        // dos_files. Keep that order when adding a member.
        base::FatalReport storeerror;
        DosArenaMemory memory;
        memory::Blocks blocks;
        DosFileServices dos_files;
        store::FilePrimitives files;
        store::ChunkStore store;
        PcClock clock;
        // Built from the store's settings before opendb has run; the test that makes PIDs calls
        // seedpids only after opendb.
        store::PidMaker pid_maker;
        store::PidTable pids;
    };

    // Destruction runs from the last member to the first, so services go before the streams,
    // handles and PC they refer to, and fatal outlives them all.
    fs::path drive;
    test_support::ThrowingFatal fatal;
    std::unique_ptr<platform::Pc> pc;
    std::unique_ptr<Handles> handles;
    std::unique_ptr<base::StandardStreams> streams;
    std::unique_ptr<Services> services;
};

TEST_F(StoreOnThePcTest, TheStartUpCheckMakesTheFilesInsideDriveC) {
    // The paths mix a leading backslash, a relative path and a drive letter, and spell the folder
    // STORE and store while the host has Store. All must land in that one folder, so the lookup
    // has to ignore case.
    write("7layer.sys", "INDEXFILE=\\STORE\\index\r\nHEAPFILE=store\\heap\r\nPIDLAMFILE=C:\\store\\pidlam\r\n"
                        "NEWINDEX=newindex\r\nOLDINDEX=\\store\\old\r\nMACHINEID=1 2 ff\r\n");
    check();
    EXPECT_EQ(read("Store/pidlam"), std::string(44, '\0'));
    EXPECT_TRUE(fs::exists(drive / "Store/index"));
    EXPECT_TRUE(fs::exists(drive / "Store/heap"));
    // No setting above names logfile; it appears in the root of the drive.
    EXPECT_TRUE(fs::exists(drive / "logfile"));
    EXPECT_EQ(handles->out, "");
}

TEST_F(StoreOnThePcTest, WithoutConfigurationTheCheckEndsThroughLayer2) {
    // ThrowingFatal turns the end of the host into an exception, which leaves the process running
    // to check the text already written.
    EXPECT_THROW(check(), test_support::Ended);
    EXPECT_EQ(handles->out, "opendb called from brr\r\n Chunk Management System reports error\r\n\tcant open config file\r\n");
}

TEST_F(StoreOnThePcTest, ObjectsGoThroughTheDosFilesAndBack) {
    write("7layer.sys", "INDEXFILE=index\nHEAPFILE=heap\nPIDLAMFILE=pidlam\nNEWINDEX=n\nOLDINDEX=old\nMACHINEID=1 2 3\n");
    store::ChunkStore& s = services->store;
    platform::Memory& m = pc->machine().memory();
    s.opendb("brr");
    services->pid_maker.seedpids();
    std::vector<store::Pid> pids;
    for (int i = 0; i < 400; ++i) {
        pids.push_back(services->pid_maker.newpid());
        platform::FarPtr e = services->pids.pidinsert(pids.back());
        platform::FarPtr data = services->blocks.claimblock(20);
        // The bytes wrap at 256, so object 300 starts with 44. Writing by segment from offset 0
        // relies on claimblock returning a block that starts at offset 0.
        for (uint16_t k = 0; k < 20; ++k) m.write8(data.seg, k, uint8_t(i + k));
        m.write16(e.seg, store::kEntrySizeField, 20);
        m.write_far(e.seg, store::kEntryWhere, data);
        s.putchunk(e.address(), data.address(), 20);
    }
    s.closedb();
    // 8000 bytes in all: the heap holds the objects' bytes with no header or padding between them.
    EXPECT_EQ(fs::file_size(drive / "heap"), 400u * 20);
    EXPECT_EQ(fs::file_size(drive / "index"), 525u * 35);  // expanded twice: 100, then 350 buckets
    EXPECT_FALSE(fs::exists(drive / "old"));
    s.opendb("again");
    // One buffer serves all the reads. Neighbouring objects differ in each byte, so a getchunk
    // that left the previous contents in place would fail the comparison.
    platform::FarPtr buffer = services->blocks.claimblock(20);
    for (int i = 0; i < 400; ++i) {
        s.getchunk(pids[i], buffer.address(), 20);
        for (uint16_t k = 0; k < 20; ++k) ASSERT_EQ(m.read8(buffer.seg, k), uint8_t(i + k)) << i;
    }
    s.closedb();
    // Reading chunks back by PID has added no entries to the table.
    EXPECT_EQ(services->pids.size(), 400u);
    services->pids.pidclear();
    EXPECT_TRUE(services->pids.index_agrees());
}

}  // namespace
}  // namespace host
