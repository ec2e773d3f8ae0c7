// A scratch folder for the io programs: the program as "tb.exe", a store
// configuration, and files laid out or read back by the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/brindle_run.h"
#include "support/store_config.h"

namespace io::testing {

using test_support::Outcome;
using test_support::startup_line;

class IoScratch : public test_support::Scratch {
public:
    IoScratch() {
        test_support::write_store_config(dir(), "1 2 3");
    }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir() / name, std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(dir() / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool has(const std::string& name) const { return std::filesystem::exists(dir() / name); }
};

}  // namespace io::testing
