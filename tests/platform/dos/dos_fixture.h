// A fresh machine with a DOS on a scratch folder as drive C:, and the
// host's process already made, for the tests of the DOS's C++ interface.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos_fixture_paths.h"
#include "platform/dos/dos.h"
#include "platform/machine.h"

namespace platform::dos::testing {

class DosTest : public ::testing::Test {
protected:
    DosTest() : dir(scratch_folder("dos-scratch")), dos(machine, DosConfig{dir.string(), 0xA000}) {
        host_psp = dos.create_host_process({"PATH=C:\\BIN", "TEST=yes"}, "TESTHOST");
    }

    // A program file in the scratch folder made of the given bytes.
    std::string program(const std::string& name, const std::vector<uint8_t>& bytes) {
        write_file(dir / name, std::string(bytes.begin(), bytes.end()));
        return (dir / name).string();
    }

    fs::path dir;
    Machine machine;
    Dos dos;
    uint16_t host_psp = 0;
};

}  // namespace platform::dos::testing
