// The store's lock: one holder at a time, its name in the lock file, the
// lock of a process that died taken over; brindle refuses a store that
// another program holds, end to end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "store/config/store_lock.h"
#include "support/brindle_run.h"

namespace store {
namespace {

namespace fs = std::filesystem;

// Tests the store lock with real files and processes in a scratch folder: two StoreLock objects in
// one process, a forked child killed while it holds the lock, and brindle run as a program.
// acquire gives an empty string on success and otherwise names the holder, and the lock file is
// read back to compare the name in it. A file that cannot be opened also reads as empty here, so
// an empty result does not prove that the file exists.
std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StoreLockTest : public ::testing::Test {
protected:
    test_support::Scratch scratch;
    // Needs scratch to be built first, so the order of these members matters.
    std::string folder = scratch.dir().string();
    std::string us = std::to_string(getpid());
};

TEST_F(StoreLockTest, OneHolderAtATimeNamedInTheFile) {
    StoreLock first, second;
    EXPECT_EQ(first.acquire(folder, "brindle"), "");
    EXPECT_EQ(contents(scratch.dir() / kLockFile), us + " brindle\n");
    // Both objects live in one process, so the lock belongs to the object and not to the process.
    EXPECT_EQ(second.acquire(folder, "brindle-store"), "in use by brindle (process " + us + ")");
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_EQ(contents(scratch.dir() / kLockFile), "") << "a released lock names nobody";
    EXPECT_EQ(second.acquire(folder, "brindle-store"), "");
    EXPECT_EQ(contents(scratch.dir() / kLockFile), us + " brindle-store\n");
}

TEST_F(StoreLockTest, TheLockOfAKilledProcessIsTakenOver) {
    // The pipe tells the parent that the child's acquire has returned; without it the parent could
    // get there first.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StoreLock held;
        held.acquire(folder, "brindle");
        const char c = 'x';
        if (write(ready[1], &c, 1) != 1) _exit(1);
        // Keeps the lock held until the signal arrives. The child leaves through _exit, so it
        // never runs the parent's remaining tests.
        pause();
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    StoreLock mine;
    EXPECT_EQ(mine.acquire(folder, "brindle"), "in use by brindle (process " + std::to_string(child) + ")");
    kill(child, SIGKILL);
    // Waits until the child is really gone, since kill returns before that and the lock might
    // still be held.
    waitpid(child, nullptr, 0);
    // The name in the file only informs: it outlives its holder and does not stop the next
    // acquire.
    EXPECT_EQ(contents(scratch.dir() / kLockFile), std::to_string(child) + " brindle\n")
        << "the dead process still stands in the file";
    EXPECT_EQ(mine.acquire(folder, "brindle"), "");
    EXPECT_EQ(contents(scratch.dir() / kLockFile), us + " brindle\n");
    close(ready[0]);
    close(ready[1]);
}

TEST_F(StoreLockTest, BrindleRefusesAHeldStoreAndLeavesItAlone) {
    const fs::path compiler = scratch.install_compiler("host_exit");
    StoreLock other;
    ASSERT_EQ(other.acquire(folder, "brindle-store"), "");
    test_support::Outcome o = scratch.run();
    EXPECT_EQ(o.exit_code, 1);
    EXPECT_EQ(o.out, test_support::startup_line(compiler) + "\r\n");
    EXPECT_EQ(o.err, "brindle: the store in " + fs::weakly_canonical(folder).string() + " is in use by brindle-store (process " + us + ")\r\n");
    EXPECT_FALSE(fs::exists(scratch.dir() / "index")) << "the store was not touched";
    // The one change between the two runs, so the success of the second shows that the lock alone
    // caused the refusal.
    other.release();

    o = scratch.run();
    EXPECT_EQ(o.exit_code, 0);
    EXPECT_TRUE(fs::exists(scratch.dir() / "index"));
    EXPECT_EQ(contents(scratch.dir() / kLockFile), "") << "released at exit";
}

}  // namespace
}  // namespace store
