// The host's own pieces without a child: the compiler search over real
// folders and the argument vector in emulated memory.
#include <gtest/gtest.h>

#include <fstream>

#include "host/arguments.h"
#include "host/compiler_search.h"
#include "linker/emulated_text.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Builds small folder trees and emulated memory, then checks which tb.exe find_compiler picks and
// how Arguments lays words out. The search tests add files between calls, so the order of touches
// and expectations is part of each test. The argument tests read the far pointers back through the
// same Memory that Arguments filled.
TEST(CompilerSearch, CurrentFolderThenPathInOrder) {
    const fs::path root = fs::current_path() / "host-scratch" / "CompilerSearch";
    fs::remove_all(root);
    for (const char* d : {"cwd", "a", "b", "cwd/rel"}) fs::create_directories(root / d);
    auto touch = [](const fs::path& p) { std::ofstream(p) << "x"; };
    touch(root / "b" / "tb.exe");
    touch(root / "cwd" / "rel" / "tb.exe");
    fs::create_directories(root / "a" / "tb.exe");  // a folder of that name is no compiler

    const fs::path cwd = root / "cwd";
    const std::string ab = (root / "a").string() + ":" + (root / "b").string();
    EXPECT_EQ(find_compiler(cwd, ab), root / "b" / "tb.exe");
    EXPECT_EQ(find_compiler(cwd, "rel:" + ab), cwd / "rel" / "tb.exe");  // relative to the current folder
    EXPECT_EQ(find_compiler(cwd, ""), std::nullopt);
    // The folder called tb.exe in a is passed over, and the empty entry after the colon yields no
    // match either.
    EXPECT_EQ(find_compiler(cwd, (root / "a").string() + ":"), std::nullopt);
    // Created only now: the current folder wins over the path, so an earlier file here would hide
    // the path order checked above.
    touch(cwd / "tb.exe");
    EXPECT_EQ(find_compiler(cwd, ab), cwd / "tb.exe");
}

TEST(CompilerSearch, ExecutablesFolderComesAfterPath) {
    const fs::path root = fs::current_path() / "host-scratch" / "CompilerSearchExe";
    fs::remove_all(root);
    for (const char* d : {"cwd", "path", "exe"}) fs::create_directories(root / d);
    std::ofstream(root / "exe" / "tb.exe") << "x";
    const fs::path cwd = root / "cwd";
    EXPECT_EQ(find_compiler(cwd, (root / "path").string(), root / "exe"), root / "exe" / "tb.exe");
    // The next call repeats the one above; only this new file moves the result from exe to path.
    std::ofstream(root / "path" / "tb.exe") << "x";
    EXPECT_EQ(find_compiler(cwd, (root / "path").string(), root / "exe"), root / "path" / "tb.exe");
    EXPECT_EQ(find_compiler(cwd, "", root / "nowhere"), std::nullopt);
    EXPECT_EQ(find_compiler(cwd, "", fs::path()), std::nullopt);
}

TEST(Arguments, FarPointerArrayToTheWords) {
    platform::Memory mem;
    const std::vector<std::string> words{"/usr/bin/brindle", "x.b", ""};
    Arguments args(mem, {0x0960, 0x0700}, words);
    EXPECT_EQ(args.count(), 3);
    EXPECT_EQ(args.vector(), (platform::FarPtr{0x0960, 0x0700}));
    for (uint16_t i = 0; i < 3; ++i) {
        const platform::FarPtr p = mem.read_far(0x0700, uint16_t(0x0960 + 4 * i));
        EXPECT_EQ(p.seg, 0x0700);
        EXPECT_EQ(linker::read_text(mem, p), words[i]);
    }
    // Three pointers of 4 bytes end at offset 0x096C, where a null far pointer closes the array.
    EXPECT_EQ(mem.read_far(0x0700, 0x0960 + 12), (platform::FarPtr{0, 0}));
    // 16 is four pointers, the closing null included; the words follow with a zero byte each: 16 +
    // 1, 3 + 1 and 0 + 1, 38 bytes in all.
    EXPECT_EQ(Arguments::bytes_needed(words), 16u + 17 + 4 + 1);
}

TEST(Arguments, TooLongForTheSegmentIsRefused) {
    platform::Memory mem;
    // The word alone fills offsets 0x0960 to 0xFFFF, which leaves no room for its pointers or its
    // closing zero.
    const std::vector<std::string> words{std::string(0x10000 - 0x0960, 'a')};
    EXPECT_THROW(Arguments(mem, {0x0960, 0x0700}, words), std::length_error);
}

}  // namespace
}  // namespace host
