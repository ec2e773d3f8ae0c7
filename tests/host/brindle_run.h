// Runs the real brindle binary in a scratch folder of its own, with a test
// program as its compiler, standard input from a text and standard output
// and error captured in files (so both are redirected, as in a pipeline).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace host::testing {

struct Outcome {
    int exit_code = -1;
    std::string out;
    std::string err;
};

class Scratch {
public:
    // A fresh, empty folder named for the running test.
    Scratch();
    const std::filesystem::path& dir() const { return dir_; }

    // Copies build/programs/<program>.com to <folder>/tb.exe ("" for the
    // scratch folder itself) and returns the copy's path.
    std::filesystem::path install_compiler(const std::string& program,
                                           const std::string& folder = "");

    // Runs brindle from the scratch folder with `args` (argv[1...]),
    // `input` on standard input and PATH set to `path`.
    Outcome run(const std::vector<std::string>& args = {}, const std::string& input = "",
                const std::string& path = "") const;
    // The same with another brindle binary (a copy in a folder of its own).
    Outcome run_binary(const std::filesystem::path& binary, const std::vector<std::string>& args,
                       const std::string& input, const std::string& path) const;

private:
    std::filesystem::path dir_;
};

// The start-up line for a compiler at `path`.
std::string startup_line(const std::filesystem::path& compiler);

// The run-time error report as standard error shows it, with no error
// context recorded.
std::string error_report(const std::string& message, int line);

}  // namespace host::testing
