// The DOS file primitives and their error texts: which DOS errors end the
// program through chunkerror, with what on standard output first, and which
// come back as -1.
#include "store/config/file_primitives.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/fake_dos.h"
#include "support/fakes.h"
#include "support/recording_streams.h"

namespace store {
namespace {

using test_support::Ended;
using Op = test_support::FakeDos::Op;

// Runs FilePrimitives on a fake DOS, with recorded output and a fatal handler that throws Ended,
// so that an error which would end the program can be caught and its text compared. The table test
// queues one DOS error per row, makes one call, and expects either the exception or -1. The
// remaining tests call chunkerror directly, work on a real sequence of open, read, seek, write and
// close, and pass on the handle of a failed create.
class FilePrimitivesTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so dos is ready. Each test gets a new fixture and
    // therefore a file data that again holds abc.
    FilePrimitivesTest() { dos.put("data", std::string("abc")); }
    test_support::RecordingStreams streams;
    test_support::ThrowingFatal fatal;
    test_support::FakeDos dos;
    // Stays last: its initialiser uses the members above, and members are built in the order of
    // their declaration.
    FilePrimitives files{dos, streams.out, fatal};
};

// Ends in a line feed and a tab, so the message follows indented on the banner's second line.
const char* kBanner = " Chunk Management System reports error\n\t";

TEST_F(FilePrimitivesTest, ChunkerrorPrintsItsBannerAndRaisesCalledFromLayer2) {
    try {
        files.chunkerror("Obj size inconsistent");
        // Reached only if chunkerror returns, which it must not do.
        FAIL();
    } catch (const Ended& e) {
        EXPECT_STREQ(e.what(), "Called from layer 2");
    }
    EXPECT_EQ(streams.out_text(), std::string(kBanner) + "Obj size inconsistent\n");
}

TEST_F(FilePrimitivesTest, ErrorTexts) {
    struct Case {
        const char* what;
        Op op;
        uint16_t code;
        // One signature for all operations, so that handles, byte counts and close results can be
        // compared with -1 alike.
        std::function<int32_t()> call;
        const char* printed;  // on standard output before the banner
        const char* message;  // for chunkerror; nullptr: the call returns -1
    };
    // The same code can mean different things: 3 makes dosopen return -1, but ends the program in
    // doscreate, which prints the path first. Handle 5 was never opened; the rows rely on the fake
    // answering with the queued code and not with its own complaint about the handle.
    const Case cases[] = {
        {"open, too many files", Op::Open, 4, [&] { return files.dosopen("data", 2); }, "", "too many files "},
        {"open, access denied", Op::Open, 5, [&] { return files.dosopen("data", 2); }, "", "file access denied"},
        {"open, invalid access", Op::Open, 12, [&] { return files.dosopen("data", 2); },
         "attempt to open file data in mode 2\n", "invalid file access"},
        {"open, file not found", Op::Open, 2, [&] { return files.dosopen("data", 2); }, "", nullptr},
        {"open, path not found", Op::Open, 3, [&] { return files.dosopen("data", 2); }, "", nullptr},
        {"create, path not found", Op::Create, 3, [&] { return files.doscreate("sub\\data"); },
         "sub\\data\n", "path not found"},
        {"create, too many files", Op::Create, 4, [&] { return files.doscreate("data"); }, "", "too many files "},
        {"create, access denied", Op::Create, 5, [&] { return files.doscreate("data"); }, "", "file access denied"},
        {"create, invalid access", Op::Create, 12, [&] { return files.doscreate("data"); },
         "attempt to open file data in mode 0\n", "invalid file access"},
        {"create, other error", Op::Create, 80, [&] { return files.doscreate("data"); }, "", nullptr},
        {"read, access denied", Op::Read, 5, [&] { uint8_t b[4]; return files.dosread(5, b, 4); }, "", "file access denied"},
        {"read, invalid handle", Op::Read, 6, [&] { uint8_t b[4]; return files.dosread(5, b, 4); }, "", "invalid file handle"},
        {"read, other error", Op::Read, 1, [&] { uint8_t b[4]; return files.dosread(5, b, 4); }, "error code 1 ", nullptr},
        {"write, access denied", Op::Write, 5, [&] { return files.doswrite(5, (const uint8_t*)"x", 1); }, "", "file access denied"},
        {"write, invalid handle", Op::Write, 6, [&] { return files.doswrite(5, (const uint8_t*)"x", 1); }, "", "invalid file handle"},
        {"write, other error", Op::Write, 29, [&] { return files.doswrite(5, (const uint8_t*)"x", 1); }, "error code 29 ", nullptr},
        {"close, access denied", Op::Close, 5, [&] { return files.dosclose(5); }, "", "file access denied"},
        {"close, invalid handle", Op::Close, 6, [&] { return files.dosclose(5); }, "", "invalid file handle"},
        {"close, other error", Op::Close, 31, [&] { return files.dosclose(5); }, "error code 31 ", nullptr},
    };
    for (const Case& c : cases) {
        // One fixture serves all rows, so the text of the previous row has to go before the output
        // is compared.
        streams.clear();
        // Queued right before the call that uses it up; a row whose call did not reach this
        // operation would leave the error for a later row.
        dos.fail(c.op, c.code);
        if (c.message) {
            try {
                c.call();
                // ADD_FAILURE and not FAIL, which would leave the test and skip the remaining
                // rows.
                ADD_FAILURE() << c.what << ": returned";
            } catch (const Ended& e) {
                EXPECT_STREQ(e.what(), "Called from layer 2") << c.what;
            }
            EXPECT_EQ(streams.out_text(), std::string(c.printed) + kBanner + c.message + "\n") << c.what;
        } else {
            EXPECT_EQ(c.call(), -1) << c.what;
            EXPECT_EQ(streams.out_text(), c.printed) << c.what;
        }
    }
}

TEST_F(FilePrimitivesTest, SuccessReturnsWhatDosGives) {
    int16_t h = files.dosopen("data", 2);
    // An ASSERT, since a handle of -1 would make the calls below end in chunkerror.
    ASSERT_GE(h, 0);
    uint8_t b[8] = {};
    // Eight bytes are asked for and the file has three; the result is the count read, not the
    // count wanted.
    EXPECT_EQ(files.dosread(h, b, 8), 3);
    EXPECT_EQ(files.dosseek(h, 1, SeekFrom::Start), 1);
    // Writing starts at offset 1, so XYZ replaces b and c and adds one byte. The a stays, and the
    // end moves from 3 to 4.
    EXPECT_EQ(files.doswrite(h, (const uint8_t*)"XYZ", 3), 3);
    EXPECT_EQ(files.dosseek(h, 0, SeekFrom::End), 4);
    EXPECT_EQ(files.dosclose(h), 0);
    EXPECT_EQ(dos.text("data"), "aXYZ");
    EXPECT_EQ(streams.out_text(), "");
}

TEST_F(FilePrimitivesTest, ClosingTheFailedHandleOfACreateReportsAnInvalidHandle) {
    // Code 80 is one that doscreate hands back as -1 without printing. No error is queued for the
    // close, so the invalid handle is found by the fake itself.
    dos.fail(Op::Create, 80);
    int16_t h = files.doscreate("data");
    EXPECT_EQ(h, -1);
    EXPECT_THROW(files.dosclose(h), Ended);
    EXPECT_EQ(streams.out_text(), std::string(kBanner) + "invalid file handle\n");
}

}  // namespace
}  // namespace store
