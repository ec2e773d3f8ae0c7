// DOS paths on drive C: resolved against a small folder tree, and the ways
// out of the folder refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>

#include "platform/dos/drive.h"
#include "dos_fixture_paths.h"

namespace platform::dos {
namespace {

using testing::scratch_folder;
using testing::write_file;
namespace fs = std::filesystem;

// Builds the folder tree anew for each test and opens a Drive on it. The tree mixes upper and
// lower case and has links that stay inside as well as links that lead out.
class DriveTest : public ::testing::Test {
protected:
    DriveTest() : dir(make_tree()), drive(dir.string()) {}

    // Static because the constructor calls it to initialise dir, before drive exists.
    static fs::path make_tree() {
        fs::path d = scratch_folder("dos-scratch");
        fs::create_directories(d / "Sub" / "Deeper");
        write_file(d / "File.txt", "top");
        write_file(d / "Sub" / "Inner.DAT", "inner");
        fs::create_symlink("/etc/passwd", d / "outside");
        fs::create_symlink("/etc", d / "outdir");
        fs::create_symlink("Sub", d / "inlink");
        // Taken from Sub, the first .. is the top of the drive, the second the scratch area and
        // the third the folder above that, so the link leads out.
        fs::create_symlink("../../..", d / "Sub" / "upward");
        return d;
    }

    // Must come before drive, which is built from this path.
    fs::path dir;
    Drive drive;
};

TEST_F(DriveTest, PathsResolveCaseInsensitivelyInsideTheDrive) {
    struct Case {
        const char* dos;
        const char* relative;  // host path relative to the top
        bool exists;
    };
    // Names that exist come back in the host's spelling, while a missing last name keeps the
    // spelling it was given. In sub\deeper\..\.\inner.dat the .. steps back to Sub and the . stays
    // there. A link inside the drive keeps its own name in the result rather than its target's,
    // and the top itself is ".".
    const Case cases[] = {
        {"FILE.TXT", "File.txt", true},
        {"file.txt", "File.txt", true},
        {"C:FILE.TXT", "File.txt", true},
        {"c:\\File.Txt", "File.txt", true},
        {"\\SUB\\inner.dat", "Sub/Inner.DAT", true},
        {"/sub/INNER.dat", "Sub/Inner.DAT", true},
        {"sub\\deeper\\..\\.\\inner.dat", "Sub/Inner.DAT", true},
        {"SUB\\\\INNER.DAT", "Sub/Inner.DAT", true},
        {"sub\\New.Name", "Sub/New.Name", false},
        {"NEW.TXT", "NEW.TXT", false},
        {"\\", ".", true},
        {".", ".", true},
        {"sub\\..", ".", true},
        {"INLINK\\INNER.DAT", "inlink/Inner.DAT", true},
    };
    for (const Case& c : cases) {
        Result<ResolvedPath> r = drive.resolve(c.dos);
        ASSERT_TRUE(r.ok()) << c.dos << " error " << r.error;
        EXPECT_EQ(r.value.relative(), c.relative) << c.dos;
        EXPECT_EQ(r.value.exists, c.exists) << c.dos;
    }
}

TEST_F(DriveTest, PathsThatWouldLeaveTheDriveFail) {
    struct Case {
        const char* dos;
        uint16_t error;
    };
    // A .. above the top is an error and does not stop at the top: sub\..\..\File.txt goes to Sub,
    // back to the top, then out. A missing folder on the way fails too, although a missing last
    // name resolves. Links that lead out give a different error from paths that do.
    const Case cases[] = {
        {"..\\..\\etc\\passwd", kPathNotFound},
        {"\\..\\File.txt", kPathNotFound},
        {"C:..\\File.txt", kPathNotFound},
        {"sub\\..\\..\\File.txt", kPathNotFound},
        {"D:\\File.txt", kPathNotFound},
        {"A:File.txt", kPathNotFound},
        {"", kPathNotFound},
        {"C:", kPathNotFound},
        {"nowhere\\File.txt", kPathNotFound},
        {"File.txt\\below", kPathNotFound},
        {"outdir\\passwd", kAccessDenied},    // a link to a folder outside
        {"sub\\upward\\etc\\passwd", kAccessDenied},
    };
    for (const Case& c : cases) EXPECT_EQ(drive.resolve(c.dos).error, c.error) << c.dos;
}

TEST_F(DriveTest, HostOpensNeverFollowALinkOutOfTheFolder) {
    Result<ResolvedPath> r = drive.resolve("OUTSIDE");
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r.value.exists);  // the link itself is an entry of the drive
    // Resolving the name is not enough to open it; the open itself refuses the link. Failure comes
    // back as a negated errno, so -fd is what error_from_errno takes.
    int fd = drive.open_beneath(r.value.relative(), O_RDONLY);
    EXPECT_EQ(fd, -EXDEV);
    EXPECT_EQ(Drive::error_from_errno(-fd, true), kAccessDenied);
}

TEST_F(DriveTest, ChangeFolderMovesRelativePathsAndShowsTheFolder) {
    EXPECT_EQ(drive.current_folder(), "");
    ASSERT_EQ(drive.change_folder("sub\\DEEPER"), kOk);
    // The folder is shown in upper case, though the host has Sub/Deeper, and without drive letter
    // or leading backslash, so the top is the empty string.
    EXPECT_EQ(drive.current_folder(), "SUB\\DEEPER");
    Result<ResolvedPath> r = drive.resolve("..\\inner.dat");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value.relative(), "Sub/Inner.DAT");
    // Two steps up from SUB\DEEPER reach the top, and the third would leave the drive.
    EXPECT_EQ(drive.resolve("..\\..\\..\\File.txt").error, kPathNotFound);
    EXPECT_EQ(drive.change_folder("\\File.txt"), kPathNotFound);  // a file, not a folder
    EXPECT_EQ(drive.change_folder("..\\..\\.."), kPathNotFound);
    // Both refused changes must leave the current folder as it was.
    EXPECT_EQ(drive.current_folder(), "SUB\\DEEPER");
    ASSERT_EQ(drive.change_folder("\\"), kOk);
    EXPECT_EQ(drive.current_folder(), "");
}

// A constructor has no error code to return, so a missing folder is reported as an exception when
// the drive is made, not at the first path.
TEST(DriveSetupTest, MissingFolderThrows) {
    EXPECT_THROW(Drive("/nonexistent/folder/for/drive"), std::system_error);
}

}  // namespace
}  // namespace platform::dos
