// File functions of the DOS's C++ interface: handles, their limit, the
// error codes, positions and truncation, on files in a scratch folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "dos_fixture.h"

namespace platform::dos {
namespace {

using testing::DosTest;
using testing::read_file;
using testing::write_file;

// The span only borrows the string's bytes. A temporary argument is fine inside a call such as
// dos.write(h, bytes("x")), since it lives to the end of that full expression, but the span must
// not be stored beyond it.
std::span<const uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Reads at most n bytes from the current position and cuts the string to the count the DOS
// reports, so a short read shows as a shorter text. The check is an EXPECT because gtest's fatal
// assertions need a function that returns void.
std::string read_text(Dos& dos, uint16_t handle, size_t n) {
    std::string s(n, '\0');
    Result<uint16_t> r = dos.read(handle, {reinterpret_cast<uint8_t*>(s.data()), n});
    EXPECT_TRUE(r.ok()) << r.error;
    s.resize(r.value);
    return s;
}

using FilesTest = DosTest;

TEST_F(FilesTest, CreateWriteSeekReadRoundTrip) {
    Result<uint16_t> h = dos.create("C:\\Notes.txt");
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(h.value, 5);  // the first after the standard streams, AUX and PRN
    EXPECT_EQ(dos.write(h.value, bytes("hello, world")).value, 12);
    // Each step relies on the position the one before it left. Reading 5 bytes from 7 ends at 12;
    // 5 back from the end is 7 again, and 2 back from there is 5, where ", world" begins.
    EXPECT_EQ(dos.seek(h.value, 7, SeekOrigin::Start).value, 7u);
    EXPECT_EQ(read_text(dos, h.value, 5), "world");
    EXPECT_EQ(dos.seek(h.value, -5, SeekOrigin::End).value, 7u);
    EXPECT_EQ(dos.seek(h.value, -2, SeekOrigin::Current).value, 5u);
    EXPECT_EQ(read_text(dos, h.value, 100), ", world");
    EXPECT_EQ(read_text(dos, h.value, 100), "");  // at the end: 0 bytes, no error
    ASSERT_EQ(dos.close(h.value), kOk);
    // The host file carries the spelling given to create, not an upper-case form of it.
    EXPECT_EQ(read_file(dir / "Notes.txt"), "hello, world");
}

TEST_F(FilesTest, WriteOfNothingTruncatesAtThePosition) {
    write_file(dir / "data.bin", "0123456789");
    Result<uint16_t> h = dos.open("DATA.BIN", 2);
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(dos.seek(h.value, 4, SeekOrigin::Start).ok());
    // An empty write cuts the file at the position instead of doing nothing. With the position at
    // 4, the bytes "456789" go and "0123" stays.
    EXPECT_EQ(dos.write(h.value, {}).value, 0);
    dos.close(h.value);
    EXPECT_EQ(read_file(dir / "data.bin"), "0123");
}

TEST_F(FilesTest, SeekTakesThirtyTwoBitOffsets) {
    Result<uint16_t> h = dos.create("big.bin");
    ASSERT_TRUE(h.ok());
    // The offset needs more than 16 bits, so a position cut to one word would show here as 0x2345.
    EXPECT_EQ(dos.seek(h.value, 0x12345, SeekOrigin::Start).value, 0x12345u);
    // One byte written at 0x12345, past the end of the empty file, makes the file 0x12346 bytes
    // long. The seeks from the end and back to 0 use that number.
    EXPECT_EQ(dos.write(h.value, bytes("!")).value, 1);
    EXPECT_EQ(dos.seek(h.value, 0, SeekOrigin::End).value, 0x12346u);
    EXPECT_EQ(dos.seek(h.value, -0x12346, SeekOrigin::Current).value, 0u);
    // The position is 0 here, so one more step back would be negative and is refused. The next
    // line tries an origin outside the three defined ones, which is a different error.
    EXPECT_EQ(dos.seek(h.value, -1, SeekOrigin::Current).error, kSeekError);
    EXPECT_EQ(dos.seek(h.value, 0, SeekOrigin(3)).error, kInvalidFunction);
    dos.close(h.value);
    EXPECT_EQ(std::filesystem::file_size(dir / "big.bin"), 0x12346u);
}

// An existing file is found whatever the case of its letters, and it keeps its own spelling. The
// last check would fail if create had made a second file beside it, which a host with
// case-sensitive names allows.
TEST_F(FilesTest, CreateTruncatesAnExistingFileOfAnySpelling) {
    write_file(dir / "Old.Txt", "old contents");
    Result<uint16_t> h = dos.create("OLD.TXT");
    ASSERT_TRUE(h.ok());
    dos.close(h.value);
    EXPECT_EQ(read_file(dir / "Old.Txt"), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "OLD.TXT"));
}

TEST_F(FilesTest, HandleTableHoldsTwentyHandles) {
    write_file(dir / "f", "x");
    std::vector<uint16_t> handles;
    for (;;) {
        Result<uint16_t> h = dos.open("f", 0);
        if (!h.ok()) {
            EXPECT_EQ(h.error, kTooManyOpenFiles);
            break;
        }
        handles.push_back(h.value);
        // Ends the loop if the limit should ever fail to apply; otherwise it would go on opening
        // files.
        ASSERT_LT(handles.size(), 30u);
    }
    // Handles 5 to 19 are the ones left to give out, which makes 15.
    EXPECT_EQ(handles.size(), 15u);  // 20 less the three standard streams, AUX and PRN
    EXPECT_EQ(handles.back(), 19);
    EXPECT_EQ(dos.create("g").error, kTooManyOpenFiles);
    // Duplicating needs a free entry in the table as well, even though no new file is opened.
    EXPECT_EQ(dos.duplicate(3).error, kTooManyOpenFiles);
    ASSERT_EQ(dos.close(10), kOk);
    Result<uint16_t> again = dos.open("f", 0);
    EXPECT_EQ(again.value, 10);  // the lowest free handle
}

TEST_F(FilesTest, ErrorCodesAsDosGivesThem) {
    write_file(dir / "exists.txt", "x");
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_symlink("/etc/passwd", dir / "escape");
    // These two handles must be opened before the table below is built, because its rows use them
    // for the reads and writes that their open modes forbid.
    Result<uint16_t> ro = dos.open("exists.txt", 0);
    Result<uint16_t> wo = dos.open("exists.txt", 1);
    ASSERT_TRUE(ro.ok() && wo.ok());
    uint8_t buffer[4];
    struct Case {
        const char* what;
        uint16_t got;
        uint16_t expected;
    };
    // The DOS calls run while this array is being initialized, in the order of the rows; the loop
    // afterwards only compares numbers. Rows therefore share one state, and a new row that opens a
    // file or changes the folder affects those after it. In mode 0x47 the low three bits give 7,
    // which is no valid access, while 0x40 is the sharing part. Handle 20 is the first past the
    // table, whose last is 19.
    const Case cases[] = {
        {"open of a missing file", dos.open("missing.txt", 0).error, kFileNotFound},
        {"open in a missing folder", dos.open("nowhere\\x.txt", 0).error, kPathNotFound},
        {"create in a missing folder", dos.create("nowhere\\x.txt").error, kPathNotFound},
        {"open mode 3", dos.open("exists.txt", 3).error, kInvalidAccess},
        {"open mode 7 with sharing bits", dos.open("exists.txt", 0x47).error, kInvalidAccess},
        {"open of a folder", dos.open("folder", 0).error, kAccessDenied},
        {"create over a folder", dos.create("FOLDER").error, kAccessDenied},
        {"open of a link outside", dos.open("escape", 0).error, kAccessDenied},
        {"open on another drive", dos.open("A:\\exists.txt", 0).error, kPathNotFound},
        {"open above the top", dos.open("..\\exists.txt", 0).error, kPathNotFound},
        {"write to a read-only handle", dos.write(ro.value, bytes("y")).error, kAccessDenied},
        {"read from a write-only handle", dos.read(wo.value, buffer).error, kAccessDenied},
        {"read of an unused handle", dos.read(12, buffer).error, kInvalidHandle},
        {"handle beyond the table", dos.close(20), kInvalidHandle},
        {"close of an unused handle", dos.close(15), kInvalidHandle},
        {"seek of an unused handle", dos.seek(15, 0, SeekOrigin::Start).error, kInvalidHandle},
        {"device info of an unused handle", dos.device_info(15).error, kInvalidHandle},
        {"delete of a missing file", dos.remove("missing.txt"), kFileNotFound},
        {"delete of a folder", dos.remove("folder"), kAccessDenied},
        {"delete in a missing folder", dos.remove("nowhere\\x"), kPathNotFound},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(FilesTest, NothingOutsideTheDriveIsWrittenThroughALink) {
    // A file of the test's own beside the drive folder stands for the rest
    // of the host.
    const std::filesystem::path victim = dir.parent_path() / (dir.filename().string() + ".outside");
    // The contents are compared again at the end, so a create that reported an error but had
    // already truncated the target would still be caught.
    write_file(victim, "untouched");
    std::filesystem::create_directory(dir.parent_path() / (dir.filename().string() + ".outdir"));
    std::filesystem::create_symlink(victim, dir / "link");
    // The second link leads to a folder, so the calls below also cover a path that leaves the
    // drive in a middle part, where the last name itself is no link.
    std::filesystem::create_symlink(dir.parent_path() / (dir.filename().string() + ".outdir"), dir / "dirlink");
    EXPECT_EQ(dos.create("LINK").error, kAccessDenied);
    EXPECT_EQ(dos.open("link", 2).error, kAccessDenied);
    EXPECT_EQ(dos.create("dirlink\\new.txt").error, kAccessDenied);
    EXPECT_EQ(dos.make_folder("dirlink\\sub"), kAccessDenied);
    EXPECT_EQ(dos.rename("link", "dirlink\\moved"), kAccessDenied);
    EXPECT_EQ(read_file(victim), "untouched");
    // Shows that neither the new file, the new folder nor the renamed link arrived there; the
    // error codes alone would not prove it.
    EXPECT_TRUE(std::filesystem::is_empty(dir.parent_path() / (dir.filename().string() + ".outdir")));
}

TEST_F(FilesTest, SharingBitsAreAcceptedInTheOpenMode) {
    write_file(dir / "shared.txt", "abc");
    // 0x42 is 0x40 for sharing plus access mode 2. Only the access part decides whether the read
    // below is allowed.
    Result<uint16_t> h = dos.open("shared.txt", 0x42);  // deny none, read and write
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(read_text(dos, h.value, 3), "abc");
}

TEST_F(FilesTest, DeleteRemovesTheLinkNotItsTarget) {
    write_file(dir / "target.txt", "kept");
    std::filesystem::create_symlink("target.txt", dir / "alias");
    EXPECT_EQ(dos.remove("ALIAS"), kOk);
    // is_symlink looks at the link itself and does not follow it, so this checks the entry that
    // was deleted and not its target.
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "alias"));
    EXPECT_EQ(read_file(dir / "target.txt"), "kept");
}

// The position belongs to the open file, not to the handle number. Reads through either handle
// move it for both, and the file stays open until its last handle is closed.
TEST_F(FilesTest, DuplicatedHandlesShareOnePosition) {
    write_file(dir / "d.txt", "abcdef");
    Result<uint16_t> h = dos.open("d.txt", 0);
    Result<uint16_t> d = dos.duplicate(h.value);
    ASSERT_TRUE(h.ok() && d.ok());
    EXPECT_EQ(read_text(dos, h.value, 2), "ab");
    EXPECT_EQ(read_text(dos, d.value, 2), "cd");
    ASSERT_EQ(dos.close(h.value), kOk);
    EXPECT_EQ(read_text(dos, d.value, 2), "ef");  // still open through the copy
    ASSERT_EQ(dos.force_duplicate(d.value, 7), kOk);
    // A seek of 0 from the current position only asks where it is. Three reads of two bytes have
    // brought it to 6, and the handle made by force_duplicate sees the same value.
    EXPECT_EQ(dos.seek(7, 0, SeekOrigin::Current).value, 6u);
}

TEST_F(FilesTest, DeviceInformationTellsFilesFromDevices) {
    Result<uint16_t> h = dos.create("dev.txt");
    ASSERT_TRUE(h.ok());
    // The low bits hold the drive number counted from A: as 0, so C: is 2. Bit 6 (0x40) stays set
    // until the first write, which leaves 0x0002 below.
    EXPECT_EQ(dos.device_info(h.value).value, 0x0042);  // drive C:, not written yet
    dos.write(h.value, bytes("x"));
    EXPECT_EQ(dos.device_info(h.value).value, 0x0002);
    EXPECT_FALSE(dos.is_device(h.value).value);
    Result<uint16_t> n = dos.open("NUL", 2);
    ASSERT_TRUE(n.ok());
    EXPECT_TRUE(dos.is_device(n.value).value);
}

// A FIFO (or any file that is not a regular file) on the drive is refused
// with error 5 by open, create and exec, instead of waiting for a writer.
TEST_F(FilesTest, AFifoOnTheDriveIsRefusedNotWaitedFor) {
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(dos.open("pipe", 0).error, kAccessDenied);
    EXPECT_EQ(dos.open("PIPE", 2).error, kAccessDenied);
    EXPECT_EQ(dos.create("pipe").error, kAccessDenied);
    // exec takes a host path here, unlike open and create, which take DOS names, so its refusal is
    // checked separately.
    EXPECT_EQ(dos.exec((dir / "pipe").string(), "", {}).error, kAccessDenied);
}

TEST_F(FilesTest, EmulatedMemoryBuffersReadAndWrite) {
    Memory& m = machine.memory();
    const std::string text = "bytes from 8086 memory";
    m.write_block(linear(0x5000, 0x10), text.data(), text.size());
    Result<uint16_t> h = dos.create("mem.txt");
    // The far pointer is given offset first, so this is 5000:0010, where write_block put the text.
    ASSERT_EQ(dos.write_memory(h.value, {0x10, 0x5000}, uint16_t(text.size())).value, text.size());
    ASSERT_TRUE(dos.seek(h.value, 6, SeekOrigin::Start).ok());
    // The request is for 100 bytes, but only 16 of the 22 remain after the seek to 6. The count
    // returned is what was really placed in memory.
    ASSERT_EQ(dos.read_memory(h.value, {0x0, 0x6000}, 100).value, text.size() - 6);
    std::string back(text.size() - 6, '\0');
    m.read_block(linear(0x6000, 0), back.data(), back.size());
    EXPECT_EQ(back, "from 8086 memory");
}

TEST_F(FilesTest, FoldersCanBeMadeEnteredAndRemoved) {
    ASSERT_EQ(dos.make_folder("NewDir"), kOk);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "NewDir"));
    EXPECT_EQ(dos.make_folder("newdir"), kAccessDenied);
    ASSERT_EQ(dos.change_folder("NEWDIR"), kOk);
    // The current folder is given in upper case, without drive or leading backslash, although the
    // host's folder is still spelled "NewDir".
    EXPECT_EQ(dos.current_folder(), "NEWDIR");
    Result<uint16_t> h = dos.create("inside.txt");
    ASSERT_TRUE(h.ok());
    dos.close(h.value);
    EXPECT_TRUE(std::filesystem::exists(dir / "NewDir" / "inside.txt"));
    // The test goes back to the top first, so that "newdir" in the calls below is found from
    // there.
    ASSERT_EQ(dos.change_folder(".."), kOk);
    EXPECT_EQ(dos.remove_folder("newdir"), kAccessDenied);  // not empty
    ASSERT_EQ(dos.remove("newdir\\inside.txt"), kOk);
    EXPECT_EQ(dos.remove_folder("newdir"), kOk);
}

TEST_F(FilesTest, RenameKeepsInsideTheDrive) {
    write_file(dir / "a.txt", "A");
    write_file(dir / "b.txt", "B");
    EXPECT_EQ(dos.rename("A.TXT", "b.txt"), kAccessDenied);  // the target exists
    EXPECT_EQ(dos.rename("missing", "c.txt"), kFileNotFound);
    // Climbing above the top of the drive is an unknown path, the same error as for a folder that
    // does not exist.
    EXPECT_EQ(dos.rename("a.txt", "..\\c.txt"), kPathNotFound);
    ASSERT_EQ(dos.rename("A.TXT", "Moved.txt"), kOk);
    EXPECT_EQ(read_file(dir / "Moved.txt"), "A");
}

TEST(DosWithoutProcessTest, FileFunctionsNeedACurrentProcess) {
    auto machine = std::make_unique<Machine>();
    // The Dos is built directly, without creating a host process for it. Handles belong to a
    // process, so open throws a C++ exception here rather than returning a DOS error code.
    Dos dos(*machine, DosConfig{".", 0xA000});
    EXPECT_THROW(dos.open("x", 0), std::logic_error);
}

}  // namespace
}  // namespace platform::dos
