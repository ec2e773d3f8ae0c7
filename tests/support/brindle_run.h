// Runs the real brindle binary in a scratch folder of its own, with a test
// program as its compiler, standard input from a text and standard output
// and error captured in files (so both are redirected, as in a pipeline).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test_support {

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
    // `input` on standard input, PATH set to `path` and the variables of
    // `environment` set (BRDIR is unset unless it names it).
    Outcome run(const std::vector<std::string>& args = {}, const std::string& input = "",
                const std::string& path = "") const;
    // The same with another brindle binary (a copy in a folder of its own).
    Outcome run_binary(const std::filesystem::path& binary, const std::vector<std::string>& args,
                       const std::string& input, const std::string& path) const;
    // The same with no input, sending `sig` to brindle once `ready` holds
    // (it is asked every 10 ms, for at most ten seconds), and then the same
    // signal again after `again_after_ms` when that is not negative.
    Outcome run_and_signal(const std::vector<std::string>& args, const std::function<bool()>& ready,
                           int sig, int again_after_ms = -1) const;

    // For the runs that follow: another build of brindle ("brindle-hercules",
    // the PC with the Hercules card), a BRINDLE_... setting, standard output
    // into a pipe (a device, as the console is, so DOS shows what is
    // written to it on the emulated screen) instead of a file.
    void use_binary(const std::string& name) { binary_ = name; }
    void set(const std::string& name, const std::string& value) { settings_[name] = value; }
    void output_to_pipe() { pipe_output_ = true; }
    // Standard output into this host file instead (/dev/full, say).
    void output_to(const std::string& path) { output_path_ = path; }

    std::map<std::string, std::string> environment;

private:
    Outcome spawn(const std::string& binary, const std::vector<std::string>& args,
                  const std::string& input, const std::string& path,
                  const std::function<void(pid_t)>& meanwhile) const;

    std::filesystem::path dir_;
    std::string binary_ = "brindle";
    std::map<std::string, std::string> settings_;
    bool pipe_output_ = false;
    std::string output_path_;
};

// The start-up line for a compiler at `path`.
std::string startup_line(const std::filesystem::path& compiler);

// The run-time error report as standard error shows it, with no error
// context recorded.
std::string error_report(const std::string& message, int line);

}  // namespace test_support
