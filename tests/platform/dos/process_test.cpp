// Processes through the DOS's C++ interface: exec of small hand-made
// programs from host paths, what a child sees in its PSP and environment,
// what is released when it ends, and the ways exec refuses a program.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <functional>

#include "dos_fixture.h"
#include "platform/dos/layout.h"

namespace platform::dos {
namespace {

using testing::DosTest;
using testing::write_file;

// Where the tests put a host routine that the child calls: the BIOS
// segment, which no DOS block covers.
constexpr FarPtr kHook{0x1000, 0xF000};

// Lets a test run C++ code in the middle of a child program. The child makes a far call to a stub,
// and the stub runs whatever `hook` holds at that moment, so a test can assign `hook` at any time
// before exec.
class ProcessTest : public DosTest {
protected:
    ProcessTest() {
        // The return kind must match the child's far call, which pushes both CS and IP; a near
        // return would leave a word on the child's stack.
        machine.add_stub(kHook.seg, kHook.off, "test hook", [this] { hook(); }, StubReturn::Far);
    }

    // A .COM program that far-calls the hook and then ends with code 0.
    std::string calls_hook() {
        // The first five bytes are 9A 00 10 00 F0, a far call to F000:1000 with offset and segment
        // each low byte first. Then B8 00 4C loads AX with 4C00h and CD 21 ends the program.
        return program("hook.com", {0x9A, uint8_t(kHook.off), uint8_t(kHook.off >> 8), uint8_t(kHook.seg),
                                    uint8_t(kHook.seg >> 8), 0xB8, 0x00, 0x4C, 0xCD, 0x21});
    }

    // The count includes "." and ".." and the descriptor that opendir itself uses, so it has
    // meaning only in comparison with another count from this function.
    int open_descriptors() {
        int n = 0;
        DIR* d = opendir("/proc/self/fd");
        while (readdir(d) != nullptr) ++n;
        closedir(d);
        return n;
    }

    std::function<void()> hook = [] {};
};

TEST_F(ProcessTest, ComProgramRunsAndGivesItsReturnCode) {
    const std::string path = program("exit42.com", {0xB8, 0x2A, 0x4C, 0xCD, 0x21});  // mov ax,4C2Ah; int 21h
    Result<uint16_t> r = dos.exec(path, "", {});
    ASSERT_TRUE(r.ok()) << r.error;
    // The low byte is the code from AL and the high byte is 0 for an ordinary end.
    EXPECT_EQ(r.value, 0x002A);
    EXPECT_EQ(dos.take_return_code(), 0x002A);
    EXPECT_EQ(dos.take_return_code(), 0);  // read once, as function 4Dh gives it
    EXPECT_EQ(dos.current_psp(), host_psp);
    EXPECT_EQ(dos.running_children(), 0u);
}

TEST_F(ProcessTest, ReturnToPspZeroAndInt20EndWithCodeZero) {
    // The three programs are a plain RET, INT 20h, and function 00h of INT 21h. The RET pops the
    // zero word that DOS leaves on a .COM program's stack and so lands on the INT 20h at the start
    // of the PSP.
    for (const std::vector<uint8_t>& code : {std::vector<uint8_t>{0xC3}, std::vector<uint8_t>{0xCD, 0x20},
                                             std::vector<uint8_t>{0xB4, 0x00, 0xCD, 0x21}}) {
        Result<uint16_t> r = dos.exec(program("end.com", code), "", {});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value, 0);
    }
}

TEST_F(ProcessTest, ChildSeesItsPspTailAndEnvironment) {
    uint16_t child = 0;
    hook = [&] {
        child = dos.current_psp();
        Memory& m = machine.memory();
        // The bytes CD 20, an INT 20h, read as one little-endian word.
        EXPECT_EQ(m.read16(child, psp::kInt20), 0x20CD);
        EXPECT_EQ(m.read16(child, psp::kParent), host_psp);
        // A block's MCB is the paragraph just below it, and its size does not count the MCB
        // itself. Block start plus size is therefore the first paragraph past the block, which the
        // PSP must give as the top of memory.
        const uint16_t mcb_size = m.read16(uint16_t(child - 1), mcb::kSize);
        EXPECT_EQ(m.read16(child, psp::kMemoryTop), uint16_t(child + mcb_size));
        EXPECT_EQ(m.read16(uint16_t(child - 1), mcb::kOwner), child);
        EXPECT_EQ(m.read16(child, psp::kHandleCount), 20);
        EXPECT_EQ(m.read_far(child, psp::kHandlePointer), (FarPtr{psp::kHandleTable, child}));
        // The five standard handles are inherited and so in use; 0xFF marks a free entry, and
        // handle 5 is the first of those.
        for (uint16_t h = 0; h < 5; ++h) EXPECT_NE(m.read8(child, uint16_t(psp::kHandleTable + h)), 0xFF);
        EXPECT_EQ(m.read8(child, uint16_t(psp::kHandleTable + 5)), 0xFF);
        // The length leaves out the carriage return that closes the tail, so 6 characters are
        // counted and 7 are read back.
        EXPECT_EQ(m.read8(child, psp::kTailLength), 6);
        std::string tail(7, '\0');
        m.read_block(linear(child, psp::kTail), tail.data(), 7);
        EXPECT_EQ(tail, " a b c\r");
        const uint16_t env = m.read16(child, psp::kEnvironment);
        EXPECT_EQ(m.read16(uint16_t(env - 1), mcb::kOwner), child);
        // The explicit length is needed because the text contains zeros. It adds up as 4 bytes for
        // A=1, 6 for B=two, one zero that ends the list, a word with the number of strings that
        // follow, and 12 for the program's path, which is 25. The path is in DOS form although
        // exec was given a host path.
        const std::string expected = std::string("A=1\0B=two\0\0\x01\0C:\\HOOK.COM\0", 25);
        std::string block(expected.size(), '\0');
        m.read_block(linear(env, 0), block.data(), block.size());
        EXPECT_EQ(block, expected);
        // The child starts with DS and ES at its PSP.
        dos.terminate(3);
    };
    Result<uint16_t> r = dos.exec(calls_hook(), " a b c", {"A=1", "B=two"});
    ASSERT_TRUE(r.ok());
    // The 3 comes from terminate inside the hook. The program's own ending, with code 0, was never
    // reached.
    EXPECT_EQ(r.value, 3);
    EXPECT_NE(child, 0);
    EXPECT_NE(child, host_psp);
}

TEST_F(ProcessTest, InheritedEnvironmentIsACopyOfTheParents) {
    std::string seen;
    // The environment is read while the child runs, since its memory is released when it ends.
    hook = [&] {
        const uint16_t env = machine.memory().read16(dos.current_psp(), psp::kEnvironment);
        seen.resize(22);
        machine.memory().read_block(linear(env, 0), seen.data(), seen.size());
    };
    ASSERT_TRUE(dos.exec_inheriting(calls_hook(), "").ok());
    // The 22 bytes are PATH with its zero (12), TEST with its zero (9) and the zero that closes
    // the list.
    EXPECT_EQ(seen, std::string("PATH=C:\\BIN\0TEST=yes\0\0\x01", 22));
}

// The child ends from inside a host routine, with the emulated CPU still in the middle of its far
// call. Each register gets a value of its own, so that one restored from the wrong place, or two
// exchanged, would show.
TEST_F(ProcessTest, TerminateFromAHostRoutineRestoresTheParent) {
    cpu::Cpu& c = machine.cpu();
    c.set(cpu::AX, 0x1111);
    c.set(cpu::BX, 0x2222);
    c.set(cpu::SI, 0x3333);
    c.set(cpu::BP, 0x4444);
    c.set(cpu::DS, 0x5555);
    c.set(cpu::SS, 0x6666);
    c.set(cpu::SP, 0x7776);
    c.set(cpu::CS, 0x8888);
    c.set_ip(0x9999);
    hook = [&] { dos.terminate(0x77); };
    Result<uint16_t> r = dos.exec(calls_hook(), "", {});
    EXPECT_EQ(r.value, 0x77);
    EXPECT_EQ(c.ax(), 0x1111);
    EXPECT_EQ(c.bx(), 0x2222);
    EXPECT_EQ(c.si(), 0x3333);
    EXPECT_EQ(c.bp(), 0x4444);
    EXPECT_EQ(c.ds(), 0x5555);
    EXPECT_EQ(c.ss(), 0x6666);
    EXPECT_EQ(c.sp(), 0x7776);
    EXPECT_EQ(c.cs(), 0x8888);
    EXPECT_EQ(c.ip(), 0x9999);
}

TEST_F(ProcessTest, BlocksObtainedByTheChildAreReleasedWhenItEnds) {
    // Taken before exec, so that equality at the end means the child's program, environment and
    // extra block all came back and were joined into one free block again.
    const uint16_t before = dos.largest_free_block().value;
    uint16_t child_block = 0;
    hook = [&] {
        Allocation a = dos.allocate(0x100);  // the arena's rest, behind the child's block
        ASSERT_TRUE(a.ok());
        child_block = a.segment;
        EXPECT_EQ(machine.memory().read16(uint16_t(a.segment - 1), mcb::kOwner), dos.current_psp());
    };
    // The child asks for everything, so it must give memory back first:
    // mov ah,4Ah; mov bx,1000h; int 21h; call far hook; mov ax,4C00h; int 21h
    const std::string path =
        program("alloc.com", {0xB4, 0x4A, 0xBB, 0x00, 0x10, 0xCD, 0x21, 0x9A, uint8_t(kHook.off),
                              uint8_t(kHook.off >> 8), uint8_t(kHook.seg), uint8_t(kHook.seg >> 8), 0xB8, 0x00,
                              0x4C, 0xCD, 0x21});
    ASSERT_TRUE(dos.exec(path, "", {}).ok());
    // A failed ASSERT in the hook leaves only the lambda, so this confirms that the hook ran and
    // got as far as its allocation.
    EXPECT_NE(child_block, 0);
    EXPECT_EQ(dos.largest_free_block().value, before);
    Result<std::vector<ArenaBlock>> chain = dos.arena().walk();
    ASSERT_TRUE(chain.ok());
    // Owner 0 marks a free block. A block with any other owner than the host would be a remnant of
    // the child.
    for (const ArenaBlock& b : chain.value) EXPECT_TRUE(b.owner == 0 || b.owner == host_psp) << b.mcb;
}

TEST_F(ProcessTest, ChildInheritsHandlesAndItsOwnAreClosedAtItsEnd) {
    write_file(dir / "shared.txt", "parent's file");
    Result<uint16_t> shared = dos.open("shared.txt", 0);
    ASSERT_EQ(shared.value, 5);
    // Counted after the parent's open, so the difference inside the hook is the child's doing
    // alone.
    const int descriptors = open_descriptors();
    hook = [&] {
        uint8_t first[6];
        EXPECT_EQ(dos.read(5, first).value, 6);  // the inherited handle works
        write_file(dir / "own.txt", "child's");
        EXPECT_EQ(dos.open("own.txt", 0).value, 6);
        EXPECT_EQ(dos.open("own.txt", 0).value, 7);
        // Only the two opens of own.txt add host descriptors. The inherited handle 5 uses the one
        // the parent already has.
        EXPECT_EQ(open_descriptors(), descriptors + 2);
    };
    ASSERT_TRUE(dos.exec(calls_hook(), "", {}).ok());
    EXPECT_EQ(open_descriptors(), descriptors);
    uint8_t rest[32];
    Result<uint16_t> r = dos.read(5, rest);  // still open, and the position moved on
    // The child read the 6 bytes of "parent", and because the position is shared, the parent goes
    // on at "'s file".
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rest), r.value), "'s file");
    // Handle 6 is free here, because the child's handles were entries in its own table.
    EXPECT_EQ(dos.open("own.txt", 0).value, 6);
}

TEST_F(ProcessTest, HandleOpenedWithoutInheritanceStaysWithTheParent) {
    write_file(dir / "private.txt", "x");
    // Bit 7 of the open mode keeps the handle from children, so the child finds entry 5 unused.
    ASSERT_EQ(dos.open("private.txt", 0x80).value, 5);
    hook = [&] { EXPECT_EQ(dos.close(5), kInvalidHandle); };
    ASSERT_TRUE(dos.exec(calls_hook(), "", {}).ok());
}

TEST_F(ProcessTest, VectorsOfTheTerminatingProcessAreRestored) {
    // mov ax,2523h; mov dx,1234h; int 21h; mov ax,4C00h; int 21h
    const std::string path = program("vec.com", {0xB8, 0x23, 0x25, 0xBA, 0x34, 0x12, 0xCD, 0x21, 0xB8, 0x00, 0x4C,
                                                 0xCD, 0x21});
    // Vector 23h is one of the three (22h to 24h) that DOS saves in the PSP and puts back when a
    // process ends. The program points it into its own segment, which would be left dangling after
    // its end.
    const FarPtr before = dos.get_vector(0x23);
    ASSERT_TRUE(dos.exec(path, "", {}).ok());
    EXPECT_EQ(dos.get_vector(0x23), before);
}

TEST_F(ProcessTest, ExecRefusesWhatItCannotLoad) {
    // Builds a 64-byte file with just the header fields that the loader checks. With one page and
    // 64 bytes in the last page, the header's idea of the length agrees with the file, and a
    // header of 2 paragraphs leaves 32 bytes of load module.
    auto mz = [](uint16_t pages, uint16_t last, uint16_t header, uint16_t relocs, uint16_t table) {
        std::vector<uint8_t> f(64, 0);
        f[0] = 'M';
        f[1] = 'Z';
        auto put = [&](size_t at, uint16_t v) {
            f[at] = uint8_t(v);
            f[at + 1] = uint8_t(v >> 8);
        };
        put(mz::kLastPage, last);
        put(mz::kPages, pages);
        put(mz::kRelocations, relocs);
        put(mz::kHeaderParagraphs, header);
        put(mz::kRelocationTable, table);
        return f;
    };
    // One relocation at 0FFF0h:0 of the load module: far outside the block.
    std::vector<uint8_t> wild = mz(1, 64, 2, 1, 0x1C);
    // The relocation table is at 0x1C, offset word first, so the segment word is at 0x1E and
    // becomes 0xFFF0. The entry ends at 0x20, exactly where the header does.
    wild[0x1E] = 0xF0;
    wild[0x1F] = 0xFF;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        uint16_t error;
    };
    // Each row breaks one thing: 8 header paragraphs are 128 bytes in a 64-byte file, and 40
    // relocations need 160. All are stored as bad.exe, so the first two bytes and not the name
    // decide the format. The ZM row has no pages, and the format error shows that it was taken for
    // an executable. The last row's 0xFF00 bytes and the 0x100 of the PSP fill 64K and leave no
    // stack.
    const Case cases[] = {
        {"header cut short", {'M', 'Z', 1, 0, 1, 0}, kBadFormat},
        {"no pages", mz(0, 0, 2, 0, 0x1C), kBadFormat},
        {"header longer than the file", mz(1, 64, 8, 0, 0x1C), kBadFormat},
        {"relocation table beyond the file", mz(1, 64, 2, 40, 0x1C), kBadFormat},
        {"relocation outside the block", wild, kBadFormat},
        {"ZM is an executable too", [&] { auto f = mz(0, 0, 2, 0, 0x1C); f[0] = 'Z'; f[1] = 'M'; return f; }(),
         kBadFormat},
        {".COM image larger than a segment", std::vector<uint8_t>(0xFF00, 0x90), kNotEnoughMemory},
    };
    const uint16_t before = dos.largest_free_block().value;
    for (const Case& c : cases) {
        EXPECT_EQ(dos.exec(program("bad.exe", c.file), "", {}).error, c.error) << c.what;
        // A refused program must give back whatever was allocated before the fault was found.
        EXPECT_EQ(dos.largest_free_block().value, before) << c.what;
    }
    EXPECT_EQ(dos.exec((dir / "missing.com").string(), "", {}).error, kFileNotFound);
    EXPECT_EQ(dos.exec((dir / "no" / "missing.com").string(), "", {}).error, kPathNotFound);
    // The tail area of the PSP has 128 bytes. The length byte and the carriage return take two, so
    // 126 characters are the most that fit.
    EXPECT_EQ(dos.exec(program("ok.com", {0xC3}), std::string(127, 'x'), {}).error, kInvalidData);
    // An environment may be at most 32K long, which this single string exceeds.
    EXPECT_EQ(dos.exec(program("ok.com", {0xC3}), "", {std::string(40000, 'x')}).error, kBadEnvironment);
}

TEST_F(ProcessTest, ExecWithoutMemoryGivesError8AndKeepsTheArena) {
    Allocation all = dos.allocate(dos.largest_free_block().value);
    ASSERT_TRUE(all.ok());
    Allocation rest = dos.allocate(dos.largest_free_block().value);  // a hole left by the split, if any
    EXPECT_EQ(dos.exec(program("ok.com", {0xC3}), "", {}).error, kNotEnoughMemory);
    ASSERT_EQ(dos.free(all.segment), kOk);
    if (rest.ok()) dos.free(rest.segment);
    // With the memory free again the same program runs, so the refused exec did no harm to the
    // chain of blocks.
    EXPECT_TRUE(dos.exec(program("ok.com", {0xC3}), "", {}).ok());
}

TEST_F(ProcessTest, HaltWithNothingToWakeItIsAFault) {
    const uint16_t before = dos.largest_free_block().value;
    // The fault is thrown through exec as a C++ exception, so the checks below make sure the child
    // was taken down on that path too: no running child, the host's PSP current and its memory
    // released.
    EXPECT_THROW(dos.exec(program("halt.com", {0xF4}), "", {}), DosFault);
    EXPECT_EQ(dos.running_children(), 0u);
    EXPECT_EQ(dos.current_psp(), host_psp);
    EXPECT_EQ(dos.largest_free_block().value, before);
}

TEST_F(ProcessTest, TerminateOfTheHostProcessReachesItsCaller) {
    try {
        // The host process has no parent in the DOS to return to, so its end arrives as a
        // ProcessExit exception that carries the code. FAIL is reached only if terminate comes
        // back.
        dos.terminate(9);
        FAIL() << "terminate returned";
    } catch (const ProcessExit& e) {
        EXPECT_EQ(e.code, 9);
    }
}

TEST_F(ProcessTest, HostProcessOwnsItsBlocks) {
    Allocation a = dos.allocate(0x40);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(machine.memory().read16(uint16_t(a.segment - 1), mcb::kOwner), host_psp);
    EXPECT_EQ(machine.memory().read8(uint16_t(host_psp - 1), mcb::kName), 'T');  // "TESTHOST"
}

// The program sets SP to 200h before it shrinks its block to 20h paragraphs, since those are just
// 200h bytes and the stack must lie inside them. It stores CS in the exec parameter block at 131h,
// whose tail pointer leads to the empty tail at 13Fh. When exec fails, the carry jump skips
// function 4Dh, so AL still holds the error code that function 4Ch then returns.
TEST_F(ProcessTest, ProgramThatStartsItselfStopsAtTheNestingLimit) {
    // nest.com: cut its block to 20h paragraphs, far-call the hook, exec
    // C:\NEST.COM, then end with the child's return code, or with the error
    // code when the exec failed.
    const std::string path =
        program("nest.com", {0xBC, 0x00, 0x02, 0xB4, 0x4A, 0xBB, 0x20, 0x00, 0xCD, 0x21, 0x9A, 0x00, 0x10,
                             0x00, 0xF0, 0x8C, 0x0E, 0x35, 0x01, 0xBA, 0x28, 0x01, 0xBB, 0x31, 0x01, 0xB8,
                             0x00, 0x4B, 0xCD, 0x21, 0x72, 0x04, 0xB4, 0x4D, 0xCD, 0x21, 0xB4, 0x4C, 0xCD,
                             0x21, 'N',  'E',  'S',  'T',  '.',  'C',  'O',  'M',  0x00, 0x00, 0x00, 0x3F,
                             0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x0D});
    size_t deepest = 0, calls = 0;
    hook = [&] {
        ++calls;
        // The count is taken inside the child, so it includes the process that is calling the
        // hook.
        deepest = std::max(deepest, dos.running_children());
    };
    Result<uint16_t> r = dos.exec(path, "", {});
    ASSERT_TRUE(r.ok()) << r.error;
    // The innermost exec was refused with error 8, and every level passed it up.
    EXPECT_EQ(r.value & 0xFF, kNotEnoughMemory);
    EXPECT_EQ(deepest, Dos::kMaxNesting);
    // Each level calls the hook once before its exec. Equal numbers for calls and depth mean that
    // the refused program never began to run and that no level started a second child.
    EXPECT_EQ(calls, Dos::kMaxNesting);
    EXPECT_EQ(dos.running_children(), 0u);
    EXPECT_EQ(dos.current_psp(), host_psp);
}

}  // namespace
}  // namespace platform::dos
