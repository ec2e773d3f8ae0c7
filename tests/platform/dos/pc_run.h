// Runs build/bin/brindle-pc in a scratch folder with a controlled
// environment, standard input from a text, and standard output and error
// captured (in files, or through a pipe when the test asks for one).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform::dos::testing {

struct PcOutcome {
    int exit_code = -1;
    std::string out;
    std::string err;
};

struct PcRun {
    std::vector<std::string> args;            // PROGRAM and its arguments
    std::vector<std::string> environment;     // the whole environment of brindle-pc
    std::string input;
    bool output_through_pipe = false;         // standard output a pipe, not a file
    bool input_through_pipe = false;          // standard input a pipe, not a file
};

PcOutcome run_pc(const std::filesystem::path& folder, const PcRun& run);

// build/programs/<name>.
std::string test_program(const std::string& name);

}  // namespace platform::dos::testing
