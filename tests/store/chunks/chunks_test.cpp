// Chunk transfer: putchunk, getchunk, diskentry and chunksz over the heap
// file and the index, with their log lines and every error.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/chunk_store_fixture.h"

namespace store {
namespace {

using Op = test_support::FakeDos::Op;
using test_support::FakeDos;

// Prefix of each error report in these tests. The message follows it, while ended() gives back the
// text the store stopped with, so both are compared separately.
const char* kBanner = " Chunk Management System reports error\n\t";

class ChunksTest : public test_support::StoreTest {
protected:
    // Leaves a heap of nine bytes: "HEAP!" at 0 to 4 and "seed" at 5 to 8, so the next appended
    // object starts at 9. The close and reopen put the seed into the files and restart the log,
    // which keeps the setup out of the logs the tests compare.
    ChunksTest() {
        dos.put("heap", std::string("HEAP!"));  // five bytes from earlier runs
        store.opendb("test");
        put(seed, "seed");  // the first insertion expands; the log starts again there
        store.closedb();
        store.opendb("test");
    }
    // A missing pid is recorded as a failure but does not stop the test, so the checks that follow
    // still run on the returned record.
    Record record_of(const Pid& pid) {
        Record r;
        int32_t at = 0;
        EXPECT_EQ(store.findentry(pid, r, at), 1);
        return r;
    }
    // The log is read from its file after a close, and the reopen starts it afresh, so a second
    // call would show just the later lines. The close also commits, which lets a test look at the
    // heap file straight afterwards.
    std::string log() {
        store.closedb();
        std::string text = dos.text("logfile");
        store.opendb("test");
        return text;
    }
    Pid seed = pid_of(0x50, 1000);
    Pid a = pid_of(0x1A, 951827696, 0x236A5286);
};

TEST_F(ChunksTest, ANewPidGainsARecordFromItsEntryAndItsBytesGoToTheEnd) {
    uint32_t e = entry_at(kEntryArea, a, 0x18, 0xFE, kFlagRoot | kFlagHaspids);
    fill(kDataArea, "abc");
    store.putchunk(e, kDataArea, 3);
    Record r = record_of(a);
    EXPECT_EQ(r.size(), 3);
    EXPECT_EQ(r.where(), 9);  // "HEAP!" and "seed" were there before
    EXPECT_EQ(r.attr(), 0x18);
    EXPECT_EQ(r.attrmask(), 0xFE);
    EXPECT_EQ(r.flags(), kFlagRoot | kFlagHaspids);
    EXPECT_EQ(get(a, 3), "abc");
    // One putchunk of a new pid logs its line twice, and the findentry inside record_of logs
    // nothing.
    EXPECT_EQ(log(), "putchunk\r\n1a size=3 putchunk\r\n1a size=3 getchunk\r\n1a size=3 ");
    EXPECT_EQ(dos.text("heap"), "HEAP!seedabc");
}

// The close between the two puts makes the second one replace bytes already in the file. The heap
// stays at 5 + 4 + 3 = 12 bytes.
TEST_F(ChunksTest, TheSameSizeOverwritesInPlace) {
    put(a, "abc");
    store.closedb();
    store.opendb("test");
    put(a, "xyz");
    EXPECT_EQ(record_of(a).where(), 9);
    EXPECT_EQ(get(a, 3), "xyz");
    store.closedb();
    EXPECT_EQ(dos.text("heap"), "HEAP!seedxyz");
}

// "abc" fills 9 to 11, so the longer object goes to 12 and the record is moved to it.
TEST_F(ChunksTest, AnotherSizeAppendsAndLeavesTheOldBytes) {
    put(a, "abc");
    put(a, "vwxyz");
    Record r = record_of(a);
    EXPECT_EQ(r.where(), 12);
    EXPECT_EQ(r.size(), 5);
    EXPECT_EQ(get(a, 5), "vwxyz");
    store.closedb();
    EXPECT_EQ(dos.text("heap"), "HEAP!seedabcvwxyz");
}

// The output accumulates, so it is cleared between the two errors. A size other than the stored
// one is refused before any bytes are handed over as the object.
TEST_F(ChunksTest, GetchunkErrors) {
    put(a, "abc");
    EXPECT_EQ(ended([&] { get(a, 4); }), "Called from layer 2");
    EXPECT_EQ(streams.out_text(), std::string(kBanner) + "Obj size inconsistent\n");
    streams.clear();
    EXPECT_EQ(ended([&] { get(pid_of(0x99, 5), 3); }), "Called from layer 2");
    EXPECT_EQ(streams.out_text(), std::string(kBanner) + "illegal pid \n");
}

// The record names bytes 9 to 14, but the replaced file ends after byte 11. The store is closed
// during the swap so that the read has to come from the new file.
TEST_F(ChunksTest, AHeapFileShorterThanItsRecordsFailsTheRead) {
    put(a, "abcdef");
    store.closedb();
    dos.put("heap", std::string("HEAP!seedabc"));
    store.opendb("test");
    EXPECT_EQ(ended([&] { get(a, 6); }), "Called from layer 2");
    EXPECT_EQ(streams.out_text(), std::string(kBanner) + "read from heapfile failed\n");
}

TEST_F(ChunksTest, ASeekThatFailsIsReported) {
    dos.fail(Op::Seek, 1, "heap");
    EXPECT_EQ(ended([&] { get(seed, 4); }), "Called from layer 2");
    EXPECT_EQ(streams.out_text(), std::string(kBanner) + "seek in heapfile failed\n");
}

// A get before the commit already sees the held bytes. After the failure the old ones are back in
// both the file and the store's own view, and the journal is gone.
TEST_F(ChunksTest, AShortWriteToTheHeapIsReportedAtTheCommitAndUndone) {
    put(seed, "SEED");  // in place: held until the commit
    EXPECT_EQ(get(seed, 4), "SEED");
    dos.fail(Op::Write, 0, "heap", 2);  // the commit's write of "SEED" takes two bytes
    EXPECT_EQ(ended([&] { store.commit(); }), "Called from layer 2");
    EXPECT_EQ(streams.out_text(), std::string(kBanner) + "write to heapfile failed\n");
    EXPECT_EQ(dos.text("heap"), "HEAP!seed") << "the two bytes that went out were written back";
    EXPECT_EQ(get(seed, 4), "seed");
    EXPECT_FALSE(dos.exists("7layer.jnl"));
}

// The index and PIDLAM are compared with copies taken before the put, because a record that
// outlived its failed append would point past the end of the heap.
TEST_F(ChunksTest, ACollectedAppendThatCannotBeWrittenIsReportedAtCloseAndNothingOfItStays) {
    const FakeDos::Bytes index_before = dos.bytes("index");
    const FakeDos::Bytes pidlam_before = dos.bytes("pidlam");
    put(a, "abc");
    dos.fail(Op::Write, 0, "heap", 1);
    EXPECT_EQ(ended([&] { store.closedb(); }), "Called from layer 2");
    EXPECT_EQ(streams.out_text(), std::string(kBanner) + "write to heapfile failed\n");
    EXPECT_FALSE(store.is_open());
    EXPECT_EQ(dos.bytes("index"), index_before) << "no record names bytes that are not there";
    EXPECT_EQ(dos.bytes("pidlam"), pidlam_before);
    EXPECT_EQ(dos.text("heap"), "HEAP!seed");
    EXPECT_FALSE(dos.exists("7layer.jnl"));
}

TEST_F(ChunksTest, DiskentryOfAnUnknownPid) {
    Record r;
    store.diskentry(seed, r);
    EXPECT_EQ(r.size(), 4);
    EXPECT_EQ(ended([&] { store.diskentry(a, r); }), "Called from layer 2");
    // The pid is dumped ahead of the banner: serial 001a, its six middle bytes, and the random
    // part 236a5286, with the creation time written out as a date.
    EXPECT_EQ(streams.out_text(), std::string("\nbad pid\n") +
                                    "Tue Feb 29 12:34:56 2000 001a:01 00 02 00 ff 00:236a5286\n" +
                                    kBanner + "illegal pid fault\n");
}

// Unlike diskentry, chunksz takes an unknown pid as an ordinary answer, and it logs the call
// either way.
TEST_F(ChunksTest, ChunkszGivesTheStoredSizeAndZeroForAnUnknownPid) {
    EXPECT_EQ(store.chunksz(seed), 4);
    EXPECT_EQ(store.chunksz(a), 0);
    Record r;
    store.diskentry(seed, r);
    EXPECT_EQ(log(), "chunksz\r\nchunksz\r\ndiskentry\r\n");
}

}  // namespace
}  // namespace store
