// The 8086 test programs run end to end through brindle-pc, each in a
// scratch folder that is its drive C:.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "dos_fixture_paths.h"
#include "pc_run.h"

namespace platform::dos::testing {
namespace {

namespace fs = std::filesystem;

class ProgramsTest : public ::testing::Test {
protected:
    fs::path dir = scratch_folder("pc-scratch");
    std::vector<std::string> environment{"PATH=/usr/bin:/bin", "BRINDLE_TEST=1"};

    PcOutcome run(std::vector<std::string> args, std::string input = "") {
        return run_pc(dir, {std::move(args), environment, std::move(input)});
    }
};

TEST_F(ProgramsTest, HelloWorldWithItsCommandTail) {
    PcOutcome o = run({test_program("dos_hello.com"), "one", "two"});
    EXPECT_EQ(o.exit_code, 0);
    EXPECT_EQ(o.out, "Hello, world!\r\n[ one two]\r\n");
    EXPECT_EQ(o.err, "");
}

TEST_F(ProgramsTest, HelloWorldThroughAPipe) {
    PcOutcome o = run_pc(dir, {{test_program("dos_hello.com")}, environment, "", true});
    EXPECT_EQ(o.exit_code, 0);
    EXPECT_EQ(o.out, "Hello, world!\r\n[]\r\n");
}

TEST_F(ProgramsTest, FileRoundTripsAndErrors) {
    PcOutcome o = run({test_program("dos_files.com")});
    EXPECT_EQ(o.exit_code, 0) << o.err;
    EXPECT_EQ(o.out,
              "0005 000A \r\n"          // handle (after AUX and PRN), bytes written
              "0004 0003 456\r\n"       // seek 4, read 3
              "0008 0002 89\r\n"        // seek -2 from the end, read 2
              "0000 0002 0000 \r\n"     // truncating write; file written; handle 1 a file
              "0000 0005 C0005 \r\n"    // size 5; write to a read-only handle
              "C0002 C000C C0006 C0003 \r\n"
              "C0002 \r\n");            // deleted
    EXPECT_FALSE(fs::exists(dir / "data.txt"));
}

TEST_F(ProgramsTest, StandardOutputAsAPipeIsADevice) {
    PcOutcome o = run_pc(dir, {{test_program("dos_files.com")}, environment, "", true});
    EXPECT_NE(o.out.find("0000 0002 0080 \r\n"), std::string::npos) << o.out;
}

TEST_F(ProgramsTest, ExecOfComAndExeChildrenWithTheirReturnCodes) {
    fs::copy_file(test_program("dos_child.com"), dir / "child.com");
    fs::copy_file(test_program("dos_childexe.exe"), dir / "childexe.exe");
    PcOutcome o = run({test_program("dos_exec.com")});
    EXPECT_EQ(o.exit_code, 0) << o.err;
    EXPECT_EQ(o.out,
              "child [ hi there] parent C:\\CHILD.COM\r\n"
              "rc 002A \r\n"
              "exe data ok far call ok [ hi there]\r\n"
              "rc 002B \r\n"
              "err 0002 \r\n");
}

TEST_F(ProgramsTest, FormatIsChosenByContentNotByName) {
    fs::copy_file(test_program("dos_childexe.exe"), dir / "looks.com");
    fs::copy_file(test_program("dos_hello.com"), dir / "looks.exe");
    PcOutcome exe = run({(dir / "looks.com").string(), "x"});
    EXPECT_EQ(exe.exit_code, 43);
    EXPECT_EQ(exe.out, "exe data ok far call ok [ x]\r\n");
    PcOutcome com = run({(dir / "looks.exe").string()});
    EXPECT_EQ(com.exit_code, 0);
    EXPECT_EQ(com.out, "Hello, world!\r\n[]\r\n");
}

TEST_F(ProgramsTest, MemoryUntilError8AtTwoSizes) {
    struct Case {
        const char* kib;
        const char* blocks;  // blocks of 1000h paragraphs after the program's own 64 KiB
    };
    for (const Case& c : {Case{"640", "0008"}, Case{"256", "0002"}}) {
        environment.push_back(std::string("BRINDLE_MEMORY_KIB=") + c.kib);
        PcOutcome o = run({test_program("dos_memory.com")});
        environment.pop_back();
        EXPECT_EQ(o.exit_code, 0) << o.err;
        ASSERT_GE(o.out.size(), 15u);
        EXPECT_EQ(o.out.substr(0, 10), std::string(c.blocks) + " 0008 ") << c.kib;
        EXPECT_EQ(o.out.substr(o.out.find("\r\n")),
                  "\r\n"
                  "- C0008 0000 \r\n"  // the largest block is there, and nothing more
                  "C0009 \r\n"          // a segment that is no block
                  "- \r\n"              // all released: 1000h paragraphs again
                  "C0007 - \r\n"        // a broken MCB, then mended
                  "C0008 +\r\n")        // cannot grow to FFFFh; BX says how far it can
            << c.kib;
    }
}

TEST_F(ProgramsTest, BadMemorySettingIsReported) {
    environment.push_back("BRINDLE_MEMORY_KIB=1000");
    PcOutcome o = run({test_program("dos_hello.com")});
    EXPECT_NE(o.exit_code, 0);
    EXPECT_NE(o.err.find("BRINDLE_MEMORY_KIB"), std::string::npos) << o.err;
}

TEST_F(ProgramsTest, SandboxKeepsProgramsInsideDriveC) {
    fs::create_directory(dir / "Sub");
    write_file(dir / "lower.txt", "abcdefg");
    fs::create_symlink("/etc/passwd", dir / "OUTSIDE");
    fs::create_symlink("/etc", dir / "outdir");
    fs::create_symlink("lower.txt", dir / "inside.txt");
    PcOutcome o = run({test_program("dos_sandbox.com")});
    EXPECT_EQ(o.exit_code, 0) << o.err;
    EXPECT_EQ(o.out,
              "C0003 \r\n"   // ..\..\etc\passwd
              "C0003 \r\n"   // /etc/passwd: \etc is no folder of drive C:
              "C0003 \r\n"   // C:..\passwd
              "C0003 \r\n"   // D:\passwd
              "C0005 \r\n"   // a link to a file outside
              "C0005 \r\n"   // a link to a folder outside
              "-abcd\r\n"    // a link inside
              "-abcd\r\n"    // LOWER.TXT for lower.txt
              "SUB\r\n"
              "-abcd\r\n"    // ..\lower.txt from SUB
              "0003 \r\n");  // chdir above the top
    EXPECT_TRUE(fs::exists(dir / "NewName.Txt"));
}

TEST_F(ProgramsTest, DriveCSettingNamesAnotherFolder) {
    fs::create_directory(dir / "drive");
    write_file(dir / "drive" / "child.com", read_file(test_program("dos_child.com")));
    write_file(dir / "drive" / "childexe.exe", read_file(test_program("dos_childexe.exe")));
    environment.push_back("BRINDLE_DRIVE_C=" + (dir / "drive").string());
    PcOutcome o = run({test_program("dos_exec.com")});
    EXPECT_EQ(o.exit_code, 0);
    EXPECT_NE(o.out.find("rc 002A"), std::string::npos) << o.out;
}

TEST_F(ProgramsTest, ConsoleInputFromAPipeReadsItsBytes) {
    PcRun r{{test_program("dos_console.com")}, environment, "typed line\nXYZ\nrest\n"};
    r.input_through_pipe = true;
    PcOutcome o = run_pc(dir, r);
    EXPECT_EQ(o.exit_code, 0) << o.err;
    EXPECT_EQ(o.out,
              "000A typed line\r\n"
              "0058 0059 005A n\r\n"              // X, Y, Z; 06h found a key
              "00FF \r\n"                         // the line end is waiting
              "0006 \nrest\n|0000 |0000 |\r\n"     // a pipe reads as it is, as a redirected file does
              "001A \r\n");                       // nothing left: Ctrl-Z
}

TEST_F(ProgramsTest, ConsoleInputFromAFileReadsItsBytes) {
    PcOutcome o = run({test_program("dos_console.com")}, "typed line\nXYZ\nrest\n");
    EXPECT_EQ(o.exit_code, 0) << o.err;
    EXPECT_EQ(o.out,
              "000A typed line\r\n"
              "0058 0059 005A n\r\n"
              "00FF \r\n"
              "0006 \nrest\n|0000 |0000 |\r\n"  // a redirected file reads as it is
              "001A \r\n");
}

TEST_F(ProgramsTest, FoldersRenamesAttributesAndDuplicatedHandles) {
    PcOutcome o = run({test_program("dos_folders.com")});
    EXPECT_EQ(o.exit_code, 0) << o.err;
    EXPECT_EQ(o.out,
              "- - - \r\n"
              "0010 0020 \r\n"
              "dup\r\n"
              "forced\r\n"
              "C0005 - - \r\n");  // a folder that is not empty stays
    EXPECT_FALSE(fs::exists(dir / "NEW"));
}

// The date and time lines as the program prints them for a host moment.
std::string date_and_time(time_t t) {
    tm local;
    localtime_r(&t, &local);
    char text[64];
    snprintf(text, sizeof text, "%04X %02X%02X \r\n%02X%02X \r\n", local.tm_year + 1900, local.tm_mon + 1,
             local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

TEST_F(ProgramsTest, SmallServicesVersionDriveVectorsPspDateTimeFolder) {
    fs::create_directory(dir / "Sub");
    const time_t before = time(nullptr);
    PcOutcome o = run({test_program("dos_services.com")});
    const time_t after = time(nullptr);
    EXPECT_EQ(o.exit_code, 0) << o.err;
    const std::string head =
        "0005 \r\n"
        "0002 0003 \r\n"
        "1234 5678 \r\n"
        "===\r\n";
    const std::string tail = "[][SUB]\r\n";
    ASSERT_GT(o.out.size(), head.size() + tail.size());
    EXPECT_EQ(o.out.substr(0, head.size()), head);
    EXPECT_EQ(o.out.substr(o.out.size() - tail.size()), tail);
    const std::string clock = o.out.substr(head.size(), o.out.size() - head.size() - tail.size());
    EXPECT_TRUE(clock == date_and_time(before) || clock == date_and_time(after)) << clock;
}

TEST_F(ProgramsTest, RunnerReportsWhatItCannotRun) {
    PcOutcome missing = run({(dir / "absent.com").string()});
    EXPECT_NE(missing.exit_code, 0);
    EXPECT_NE(missing.err.find("file not found"), std::string::npos) << missing.err;

    write_file(dir / "halt.com", "\xF4");
    PcOutcome halt = run({(dir / "halt.com").string()});
    EXPECT_NE(halt.exit_code, 0);
    EXPECT_NE(halt.err.find("halted"), std::string::npos) << halt.err;

    write_file(dir / "hostcall.com", std::string("\xFE\x38\x34\x12", 4));  // no such host routine
    PcOutcome call = run({(dir / "hostcall.com").string()});
    EXPECT_NE(call.exit_code, 0);
    EXPECT_NE(call.err.find("host call"), std::string::npos) << call.err;

    // mov ah,0F0h; int 21h; jnc bad; cmp ax,1; jne bad; mov ax,4C05h; int 21h; bad: mov ax,4C01h; int 21h
    write_file(dir / "unknown.com", std::string("\xB4\xF0\xCD\x21\x73\x08\x3D\x01\x00\x75\x03"
                                                "\xB8\x05\x4C\xCD\x21\xB8\x01\x4C\xCD\x21", 21));
    PcOutcome unknown = run({(dir / "unknown.com").string()});
    EXPECT_EQ(unknown.exit_code, 5);  // carry set, AX = 1
    EXPECT_EQ(unknown.err, "brindle-pc: unsupported DOS function F0h\n");

    environment.push_back("BRINDLE_DRIVE_C=" + (dir / "no such folder").string());
    PcOutcome no_drive = run({test_program("dos_hello.com")});
    environment.pop_back();
    EXPECT_NE(no_drive.exit_code, 0);
    EXPECT_NE(no_drive.err.find("drive C:"), std::string::npos) << no_drive.err;

    PcOutcome usage = run_pc(dir, {{}, environment, ""});
    EXPECT_EQ(usage.exit_code, 2);
    EXPECT_NE(usage.err.find("usage"), std::string::npos);
}

}  // namespace
}  // namespace platform::dos::testing
