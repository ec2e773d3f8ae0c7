// The host's standard output as a regular file, with the host's line ends
// asked for: text written to handle 1 ends its lines with LF alone, binary
// output keeps every byte, and a carriage return held at the end of the
// text reaches the file at the end of the output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "dos_fixture.h"

namespace platform::dos {
namespace {

using testing::read_file;
using testing::scratch_folder;
namespace fs = std::filesystem;

std::span<const uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(StandardOutputAsAFile, TextTakesTheHostsLineEndsAndBinaryKeepsItsBytes) {
    const fs::path dir = scratch_folder("dos-scratch");
    const fs::path out = dir / "stdout.txt";
    std::fflush(stdout);
    const int saved = dup(1);
    const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    dup2(file, 1);
    close(file);
    {
        Machine machine;
        DosConfig config{dir.string(), 0xA000};
        config.host_line_ends = true;
        Dos dos(machine, config);
        dos.create_host_process({}, "TEST");
        EXPECT_EQ(dos.write(1, bytes("one\r\r\ntwo\r\n")).value, 11);
        EXPECT_EQ(dos.set_binary(1, true), kOk);
        EXPECT_EQ(dos.write(1, bytes("\r\n\x10\r\n")).value, 5);  // a PID's bytes, say
        EXPECT_EQ(dos.set_binary(1, false), kOk);
        dos.write(1, bytes("three\r"));
        dos.finish_output();
    }
    dup2(saved, 1);
    close(saved);
    EXPECT_EQ(read_file(out), "one\ntwo\n\r\n\x10\r\nthree\r");
}

}  // namespace
}  // namespace platform::dos
