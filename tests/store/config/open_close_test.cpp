// Opening and closing the store: the configuration file, the creation of
// missing store files, the PIDLAM header, the log, and the failures.
#include <gtest/gtest.h>

#include "support/chunk_store_fixture.h"

namespace store {
namespace {

using Op = test_support::FakeDos::Op;
using test_support::FakeDos;

// Opens and closes a store on the fake DOS and checks the files, handles and output that remain. A
// test sets up files or queues DOS errors, then calls opendb, which reads the configuration the
// first time, creates missing store files, loads the PIDLAM header and starts a log. closedb
// brings a changed header back to its file and leaves only the log open. Settings stay with the
// store object once read, so a test that needs its own 7layer.sys must put it there before the
// first opendb. Calls expected to end the program go through ended, whose result is the text of
// that ending.
class OpenCloseTest : public test_support::StoreTest {};

const char* kBanner = " Chunk Management System reports error\n\t";

TEST_F(OpenCloseTest, FirstOpenCreatesTheThreeFilesAndALog) {
    store.opendb("brr");
    store.closedb();
    // A new PIDLAM file is a header of 44 zero bytes. The parentheses matter: braces would list
    // two bytes, 44 and 0.
    EXPECT_EQ(dos.bytes("pidlam"), FakeDos::Bytes(44, 0));
    EXPECT_EQ(dos.bytes("index"), FakeDos::Bytes{});
    EXPECT_EQ(dos.bytes("heap"), FakeDos::Bytes{});
    EXPECT_EQ(dos.bytes("logfile"), FakeDos::Bytes{});
    EXPECT_EQ(streams.out_text(), "");
    EXPECT_EQ(store.settings().machine_id, (MachineId{1, 2, 0xFF}));
    EXPECT_EQ(store.settings().new_index, "newindex");
    EXPECT_EQ(dos.open_handles(), 1u) << "everything but the log is closed";
}

TEST_F(OpenCloseTest, WithoutConfigurationTheOpenIsReportedWithItsCaller) {
    dos.remove("7layer.sys");
    EXPECT_EQ(ended([&] { store.opendb("brr"); }), "Called from layer 2");
    EXPECT_EQ(streams.out_text(), std::string("opendb called from brr\n") + kBanner + "cant open config file\n");
    // The open gives up before it creates any store file.
    EXPECT_FALSE(dos.exists("index"));
}

TEST_F(OpenCloseTest, ConfigurationThatCannotBeClosed) {
    dos.fail(Op::Close, 6, "\\7layer.sys");
    EXPECT_EQ(ended([&] { store.opendb("brr"); }), "Called from layer 2");
    // Two line feeds: the message brings one of its own and chunkerror adds another.
    EXPECT_EQ(streams.out_text(), std::string(kBanner) + "failed to close configfile\n\n");
}

TEST_F(OpenCloseTest, TooLongSettingIsRefusedWithAClearMessage) {
    // 80 characters, one over the limit. The key and the path are printed first, and the banner
    // follows with a shorter message.
    dos.put("7layer.sys", "INDEXFILE=" + std::string(80, 'i') + "\nHEAPFILE=heap\n");
    EXPECT_EQ(ended([&] { store.opendb("brr"); }), "Called from layer 2");
    EXPECT_EQ(streams.out_text(), std::string("INDEXFILE= value in \\7layer.sys is longer than 79 characters\n") +
                                    kBanner + "config entry too long\n");
}

TEST_F(OpenCloseTest, TheConfigurationIsReadOnlyOnce) {
    store.opendb("brr");
    store.closedb();
    dos.put("7layer.sys", "INDEXFILE=other\n");
    // Counted after the first open and close, so the difference below belongs to the second open
    // alone; reading the configuration again would add a fifth.
    int opens = dos.calls(Op::Open);
    store.opendb("brindle program initialisation");
    store.closedb();
    EXPECT_EQ(store.settings().index_file, "index");
    EXPECT_FALSE(dos.exists("other"));
    EXPECT_EQ(dos.calls(Op::Open), opens + 4) << "only the journal and the three store files";
}

TEST_F(OpenCloseTest, AStoreFileWhoseFolderIsMissing) {
    // A missing path only makes dosopen return -1, so the store goes on to create the file. It is
    // doscreate that prints the path and ends the program.
    dos.put("7layer.sys", "INDEXFILE=nowhere\\index\nHEAPFILE=heap\nPIDLAMFILE=pidlam\n");
    EXPECT_EQ(ended([&] { store.opendb("brr"); }), "Called from layer 2");
    EXPECT_EQ(streams.out_text(), std::string("nowhere\\index\n") + kBanner + "path not found\n");
}

TEST_F(OpenCloseTest, StoreFilesInAFolder) {
    dos.make_folder("db");
    // Three spellings of one folder: upper case from the root, a forward slash, and a drive
    // letter. All must lead to the same db.
    dos.put("7layer.sys", "INDEXFILE=\\DB\\INDEX\nHEAPFILE=db/heap\nPIDLAMFILE=C:\\db\\pidlam\n");
    store.opendb("brr");
    store.closedb();
    EXPECT_TRUE(dos.exists("db\\index"));
    EXPECT_TRUE(dos.exists("db\\heap"));
    EXPECT_EQ(dos.bytes("db\\pidlam").size(), 44u);
}

TEST_F(OpenCloseTest, OpenorcreateCountsCreations) {
    store.opendb("brr");
    int16_t h = -1;
    // The result is 0 for a file that was there and 1 for one that had to be made; the handle
    // comes back through h. The caller owns that handle, hence the dosclose after each call.
    EXPECT_EQ(store.openorcreate("heap", 2, h), 0);
    store.files().dosclose(h);
    EXPECT_EQ(store.openorcreate("fresh", 2, h), 1);
    store.files().dosclose(h);
    EXPECT_TRUE(dos.exists("fresh"));
}

TEST_F(OpenCloseTest, OpenorcreateFallsBackToAStreamThatHoldsOneBlank) {
    store.opendb("brr");
    int16_t h = -1;
    // Two failed opens push openorcreate past its plain creation to the stream, whose single blank
    // stays in the file. The result is still 1, not 2.
    dos.fail(Op::Open, 2, "odd");
    dos.fail(Op::Open, 2, "odd");
    EXPECT_EQ(store.openorcreate("odd", 2, h), 1);
    store.files().dosclose(h);
    EXPECT_EQ(dos.text("odd"), " ");
}

TEST_F(OpenCloseTest, OpenorcreateGivesUpWhenNothingOpens) {
    store.opendb("brr");
    int16_t h = -1;
    // Enough failures that no open of this file gets through; with two, as in the test before, the
    // stream would still rescue the call.
    for (int i = 0; i < 4; ++i) dos.fail(Op::Open, 2, "odd");
    EXPECT_EQ(ended([&] { store.openorcreate("odd", 2, h); }), "Called from layer 2");
    EXPECT_EQ(streams.out_text(), std::string(kBanner) + "can not open file odd in mode 2 \n");
}

TEST_F(OpenCloseTest, ThePidlamHeaderIsReadAtOpenAndWrittenWhenItChanged) {
    // Fields are stored low byte first: 0xAC and 0x0D make 0x0DAC, which is 3500. The numbers
    // agree with each other, as 100 buckets and 50 spare slots give the capacity of 150.
    FakeDos::Bytes header(44, 0);
    header[0] = 150;  // capacity
    header[4] = 100;  // bucketcount
    header[8] = 50;   // spare
    header[12] = 0xAC;  // nextfree 3500
    header[13] = 0x0D;
    header[20] = 0x77;  // reserved bytes are kept
    dos.put("pidlam", header);
    FakeDos::Bytes index;
    const Record free_slot = Record::free_slot();
    // The index gets one free record for each of the 150 slots the header promises, so the
    // insertions below find real slots to fill.
    for (int i = 0; i < 150; ++i) index.insert(index.end(), free_slot.bytes.begin(), free_slot.bytes.end());
    dos.put("index", index);
    store.opendb("brr");
    EXPECT_EQ(store.header().capacity(), 150);
    EXPECT_EQ(store.header().bucketcount(), 100);
    EXPECT_EQ(store.header().spare(), 50);
    EXPECT_EQ(store.header().nextfree(), 3500);
    store.closedb();
    EXPECT_EQ(dos.bytes("pidlam"), header) << "nothing changed: nothing written";
    store.opendb("again");
    Record r;
    r.set_pid(pid_of(7, 1000));
    store.insertentry(r, 1);
    // 1100 and 1000 differ by 100, the bucket count, which puts both records in one bucket.
    r.set_pid(pid_of(7, 1100));  // the same bucket: an overflow slot is taken
    store.insertentry(r, 1);
    store.closedb();
    // Only the second record needs a spare slot, so spare falls from 50 to 49 and nextfree moves
    // on by 35, from 3500 to 3535. That is 0x0DCF, so the high byte in header[13] stays as it was.
    header[8] = 49;     // spare
    header[12] = 0xCF;  // nextfree 3535
    EXPECT_EQ(dos.bytes("pidlam"), header);
}

TEST_F(OpenCloseTest, EveryOpenStartsAnEmptyLogThatKeepsItsTextAfterClose) {
    store.opendb("brr");
    store.chunksz(pid_of(1, 2));
    store.closedb();
    // The call is logged although no such object was stored. Lines in the file end in carriage
    // return and line feed.
    EXPECT_EQ(dos.text("logfile"), "chunksz\r\n");
    store.opendb("again");
    EXPECT_EQ(dos.text("logfile"), "");
    store.chunksz(pid_of(1, 2));
    store.chunksz(pid_of(1, 2));
    store.closedb();
    EXPECT_EQ(dos.text("logfile"), "chunksz\r\nchunksz\r\n");
    EXPECT_EQ(dos.open_handles(), 1u) << "the earlier log was closed when it was replaced";
}

TEST_F(OpenCloseTest, ALogThatCannotBeCreatedLeavesTheStoreWorking) {
    // In doscreate this code would print a banner and end the program. Here nothing may be
    // printed, so a missing log must be tolerated by the store itself.
    dos.fail(Op::Create, 5, "logfile");
    store.opendb("brr");
    store.chunksz(pid_of(1, 2));
    store.closedb();
    EXPECT_FALSE(dos.exists("logfile"));
    EXPECT_EQ(streams.out_text(), "");
}

TEST_F(OpenCloseTest, NewPidsCarryTheConfiguredMachineIdTheClockAndTheSeededSerial) {
    store.opendb("brr");
    clock.ticks = 0x0005FFFF;  // serial -1 once the low 16 bits are taken
    // Comes after the clock is set, because the serial is taken from the ticks at this moment, and
    // before the first newpid.
    pids.seedpids();
    Pid a = pids.newpid();
    Pid b = pids.newpid();
    // The machine id words 1, 2 and 0xFF appear as bytes, low byte first.
    EXPECT_EQ(pidtext(a), "Tue Feb 29 12:34:56 2000 ffff:01 00 02 00 ff 00:237b369a");
    // The serial is 16 bits wide and wraps: 0xFFFF plus one is 0.
    EXPECT_EQ(b.serial(), 0x0000);
    EXPECT_EQ(b.creation_time(), 951827696);
    EXPECT_NE(a.random_part(), b.random_part());
    printpid(streams.out, a);
    EXPECT_EQ(streams.out_text(), pidtext(a));
}

TEST_F(OpenCloseTest, OpeningAnOpenStoreClosesItFirst) {
    store.opendb("brr");
    put(pid_of(1, 2), "kept");
    // Taken while the store is open, so an equal count after the second open shows that the first
    // set of handles was closed.
    size_t handles = dos.open_handles();
    store.opendb("again");
    EXPECT_EQ(dos.open_handles(), handles) << "no handle leaks";
    EXPECT_EQ(dos.text("heap"), "kept");
    EXPECT_EQ(get(pid_of(1, 2), 4), "kept");
    store.closedb();
}

TEST_F(OpenCloseTest, ClosingAClosedStoreTouchesNoHandle) {
    store.opendb("brr");
    store.closedb();
    // The second closedb must add nothing to this count, not even for the log, which is still
    // open.
    int closes = dos.calls(Op::Close);
    store.closedb();
    EXPECT_EQ(dos.calls(Op::Close), closes);
    EXPECT_EQ(streams.out_text(), "");
}

}  // namespace
}  // namespace store
