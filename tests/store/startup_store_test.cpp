// Start-up's check of the store, end to end through the brindle binary: with
// a configuration and no store files the three files and the log are made;
// without one the start-up ends through the layer-2 error path.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/brindle_run.h"

namespace store {
namespace {

namespace fs = std::filesystem;
using test_support::Scratch;

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StartupStore, ANewStoreIsMadeBeforeTheCompilerRuns) {
    Scratch scratch;
    fs::create_directories(scratch.dir() / "DB");
    std::ofstream(scratch.dir() / "7layer.sys", std::ios::binary)
        << "INDEXFILE=\\db\\index\r\nHEAPFILE=db\\heap\r\nPIDLAMFILE=C:\\DB\\PIDLAM\r\nNEWINDEX=new\r\n"
           "OLDINDEX=db\\old\r\nMACHINEID=1 2 ff\r\n";
    const fs::path compiler = scratch.install_compiler("host_exit");
    test_support::Outcome o = scratch.run();
    EXPECT_EQ(o.exit_code, 0);
    EXPECT_EQ(o.out, test_support::startup_line(compiler));
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(contents(scratch.dir() / "DB" / "PIDLAM"), std::string(44, '\0'));
    EXPECT_EQ(contents(scratch.dir() / "DB" / "index"), "");
    EXPECT_EQ(contents(scratch.dir() / "DB" / "heap"), "");
    EXPECT_TRUE(fs::exists(scratch.dir() / "logfile"));
    EXPECT_EQ(contents(scratch.dir() / "logfile"), "");
}

TEST(StartupStore, AnExistingStoreIsLeftAsItIs) {
    Scratch scratch;
    const std::string header("\x96\0\0\0\x64\0\0\0\x32\0\0\0\xac\x0d\0\0", 16);
    std::ofstream(scratch.dir() / "pidlam", std::ios::binary) << header << std::string(28, '\x5a');
    std::ofstream(scratch.dir() / "heap", std::ios::binary) << "object bytes";
    // 150 free slots: nothing stored yet.
    std::string free_slot(35, '\0');
    free_slot[34] = '\x04';
    std::string index;
    for (int i = 0; i < 150; ++i) index += free_slot;
    std::ofstream(scratch.dir() / "index", std::ios::binary) << index;
    scratch.install_compiler("host_exit");
    EXPECT_EQ(scratch.run().exit_code, 0);
    EXPECT_EQ(contents(scratch.dir() / "pidlam"), header + std::string(28, '\x5a'));
    EXPECT_EQ(contents(scratch.dir() / "heap"), "object bytes");
    EXPECT_EQ(contents(scratch.dir() / "index"), index);
}

TEST(StartupStore, WithoutConfigurationTheHostEndsThroughTheStoresErrorPath) {
    Scratch scratch;
    fs::remove(scratch.dir() / "7layer.sys");
    const fs::path compiler = scratch.install_compiler("host_hello");
    test_support::Outcome o = scratch.run();
    EXPECT_EQ(o.out, test_support::startup_line(compiler) +
                         "opendb called from brr\r\n"
                         " Chunk Management System reports error\r\n\tcant open config file\r\n");
    // The report, then how to make a configuration.
    EXPECT_EQ(o.err, test_support::error_report("Called from layer 2", 0) +
                         "brindle: this folder has no 7layer.sys; `brindle-store init` makes one\r\n");
    EXPECT_NE(o.exit_code, 0);
    EXPECT_FALSE(fs::exists(scratch.dir() / "index"));
}

// A store file or the configuration that is a FIFO is refused as a file
// that cannot be opened, instead of making the run wait for a writer.
TEST(StartupStore, AFifoForAStoreFileIsRefused) {
    struct Case {
        const char* fifo;
        const char* shown;  // what standard output shows after the start-up line
    } cases[] = {
        {"index", " Chunk Management System reports error\r\n\tfile access denied\r\n"},
        {"7layer.sys",
         "opendb called from brr\r\n Chunk Management System reports error\r\n\tcant open config file\r\n"},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        if (std::string(c.fifo) == "7layer.sys") fs::remove(scratch.dir() / c.fifo);
        ASSERT_EQ(mkfifo((scratch.dir() / c.fifo).c_str(), 0600), 0);
        const fs::path compiler = scratch.install_compiler("host_hello");
        test_support::Outcome o = scratch.run();
        EXPECT_EQ(o.out, test_support::startup_line(compiler) + c.shown) << c.fifo;
        EXPECT_EQ(o.err, test_support::error_report("Called from layer 2", 0)) << c.fifo;
        EXPECT_EQ(o.exit_code, 1) << c.fifo;
    }
}

}  // namespace
}  // namespace store
