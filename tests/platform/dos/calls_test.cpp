// The DOS as real programs use it, end to end through brindle-pc: standard
// input as bytes, the directory search, the calls C libraries make, the
// standard handles and named devices, the PSP's FCBs, the vectors with the
// timer tick, and the divide overflow.
#include <gtest/gtest.h>

#include <regex>
#include <sys/stat.h>
#include <utime.h>

#include "dos_fixture_paths.h"
#include "pc_run.h"

namespace platform::dos::testing {
namespace {

class CallsTest : public ::testing::Test {
protected:
    fs::path dir = scratch_folder("pc-scratch");
    std::vector<std::string> environment{"PATH=/usr/bin:/bin"};

    PcOutcome run(std::vector<std::string> args, std::string input = "", bool pipe = false) {
        PcRun r{std::move(args), environment, std::move(input)};
        r.input_through_pipe = pipe;
        return run_pc(dir, r);
    }
};

TEST_F(CallsTest, StandardInputFromAFileOrAPipeIsReadByteForByte) {
    for (bool pipe : {false, true}) {
        PcOutcome o = run({test_program("dos_stdin.com")}, std::string("x\0ab\0c\r\nd\n", 10), pipe);
        EXPECT_EQ(o.exit_code, 0) << o.err;
        EXPECT_EQ(o.out,
                  "0042 \r\n"                         // a file, not the console
                  "78 00 \r\n"                        // 08h: a 00h byte is one byte
                  "61 62 00 63 0D 0A 64 0A \r\n")     // 3Fh: CR and LF as they are
            << (pipe ? "pipe" : "file");
    }
}

TEST_F(CallsTest, FindFirstAndNextWithWildcardsAndAttributes) {
    fs::create_directory(dir / "Sub");
    write_file(dir / "a.txt", "hello");
    tm t{};
    t.tm_year = 101, t.tm_mon = 1, t.tm_mday = 3, t.tm_hour = 4, t.tm_min = 5, t.tm_sec = 6, t.tm_isdst = -1;
    const utimbuf when{mktime(&t), mktime(&t)};
    ASSERT_EQ(utime((dir / "a.txt").c_str(), &when), 0);
    write_file(dir / "B.TXT", "bbb");
    write_file(dir / "c.dat", "");
    write_file(dir / "ro.txt", "");
    chmod((dir / "ro.txt").c_str(), 0444);
    write_file(dir / "LongFileName.txt", "");  // no DOS name: not listed
    write_file(dir / "two.dots.txt", "");
    write_file(dir / "Sub" / "x.txt", "");
    PcOutcome o = run({test_program("dos_find.com")});
    EXPECT_EQ(o.exit_code, 0) << o.err;
    EXPECT_EQ(o.out,
              "A.TXT 20 B.TXT 20 C.DAT 20 RO.TXT 21 C0012 \r\n"         // *.*: no folders
              "A.TXT 20 B.TXT 20 C.DAT 20 RO.TXT 21 SUB 10 C0012 \r\n"  // *.* with folders
              ". 10 .. 10 X.TXT 20 C0012 \r\n"                          // in a subfolder
              "SUB 10 C0012 \r\n"                                       // *: no extension
              "0000 20 0005 2A43 20A3 \r\n"                             // 2001-02-03 04:05:06
              "C0012 C0003 \r\n"
              "A.TXT - B.TXT - C0012 \r\n"                              // deleting as it goes
              "C.DAT X.TXT C0012 C0012 0000 \r\n");                     // two DTAs
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
    EXPECT_FALSE(fs::exists(dir / "B.TXT"));
}

TEST_F(CallsTest, CallsOfCLibrariesWithTheirErrorCodes) {
    fs::create_directory(dir / "SUB");
    PcOutcome o = run({test_program("dos_calls.com")});
    EXPECT_EQ(o.exit_code, 0) << o.err;
    const std::regex expected(
        "C0002 0002 0803 02 \r\n"             // not found: class 8, ask the user, a disk
        "C0006 0006 0704 01 \r\n"             // invalid handle: the application's error
        "0005 C0050 0050 0C03 02 \r\n"        // create new: error 80 when it exists
        "- - 1883 2822 \r\n"                  // the date and time set, read back
        "0005 SUB\\\\([0-9A-F]{8})\r\n"       // a temporary file's name
        "01 0C 03 FILE\\?\\?\\?\\?T\\? \\|FF 07 18 ABC     D  \\|00 06 18 ABC     DOC\\|\r\n"
        "- 0021 C0005 - - \r\n"               // a read-only file is not deleted
        "- SUB C0010 - \r\n"                  // the current folder is not removed
        "C0005 C0003 C0003 \r\n"
        "03 02 0040 0200 \r\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(o.out, m, expected)) << o.out;
    EXPECT_TRUE(fs::is_regular_file(dir / "SUB" / m[1].str()));
    EXPECT_FALSE(fs::exists(dir / "NEW.TXT"));
}

TEST_F(CallsTest, AuxAndPrinterAreHandlesThreeAndFourAndDevicesOpenByName) {
    fs::create_directory(dir / "SUB");
    write_file(dir / "F", "");
    const std::string expected =
        "80C0 A0C0 000A 000A \r\n"   // AUX and PRN: devices, and writes to them succeed
        "8084 0005 0000 - \r\n"      // NUL: everything written, nothing to read
        "- C0003 \r\n"               // NUL in a folder that is there, and in one that is not
        "via CON\r\n"
        "0005 000F C0004 \r\n";      // the first file is handle 5; 15 fit
    PcOutcome nowhere = run({test_program("dos_devices.com")});
    EXPECT_EQ(nowhere.exit_code, 0) << nowhere.err;
    EXPECT_EQ(nowhere.out, expected);

    const fs::path logs = dir.parent_path() / (dir.filename().string() + ".devices");
    fs::remove_all(logs);
    fs::create_directories(logs);
    write_file(logs / "prn.txt", "earlier\n");
    environment.push_back("BRINDLE_AUX=" + (logs / "aux.txt").string());
    environment.push_back("BRINDLE_PRN=" + (logs / "prn.txt").string());
    PcOutcome logged = run({test_program("dos_devices.com")});
    EXPECT_EQ(logged.out, expected);
    EXPECT_EQ(read_file(logs / "aux.txt"), "aux text\r\n");
    EXPECT_EQ(read_file(logs / "prn.txt"), "earlier\nprn text\r\n");  // appended

    environment.back() = "BRINDLE_PRN=" + (logs / "no such folder" / "prn.txt").string();
    PcOutcome bad = run({test_program("dos_devices.com")});
    EXPECT_EQ(bad.exit_code, 125);
    EXPECT_NE(bad.err.find("PRN file"), std::string::npos) << bad.err;
}

TEST_F(CallsTest, PspFcbsHoldTheFirstTwoArguments) {
    struct Case {
        std::vector<std::string> args;
        const char* out;
    };
    const Case cases[] = {
        {{"c:one.txt", "two*.d", "three"}, "0000 03 ONE     TXT|00 TWO?????D  |\r\n"},
        {{"a:x", "b"}, "00FF 01 X          |00 B          |\r\n"},  // A: is no drive here
        {{"x", "q:y"}, "FF00 00 X          |11 Y          |\r\n"},
        {{"/switch", "sub\\name.ext"}, "0000 00            |00 SUB        |\r\n"},
        {{}, "0000 00            |00            |\r\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{test_program("dos_fcbs.com")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        PcOutcome o = run(args);
        EXPECT_EQ(o.exit_code, 0) << o.err;
        EXPECT_EQ(o.out, c.out) << args.size();
    }
}

TEST_F(CallsTest, EveryVectorLeadsToAHandlerAndTheTimerTicks) {
    PcOutcome o = run({test_program("dos_vectors.com")});
    EXPECT_EQ(o.out,
              "0000 \r\n"    // no vector at 0000:0000
              "0003 \r\n"    // INT 24h: fail
              "ticks\r\n");  // INT 1Ch ran three times while the count moved
    EXPECT_EQ(o.exit_code, 255);  // INT 23h ended the program
}

TEST_F(CallsTest, DivideOverflowEndsTheProgram) {
    PcOutcome o = run({test_program("dos_divide.com")});
    EXPECT_EQ(o.out, "dividing\r\n");
    EXPECT_EQ(o.err, "\r\nDivide overflow\r\n");
    EXPECT_EQ(o.exit_code, 255);
}

}  // namespace
}  // namespace platform::dos::testing
