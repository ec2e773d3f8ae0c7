// Spawning brindle for the end-to-end tests.
#include "support/brindle_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/store_config.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {
// Each run method of Scratch ends in spawn, which writes the input to a file, forks, and in the
// child redirects the standard streams, sets the environment and calls execv. The parent hands the
// child's PID to a callback, which is how run_and_signal gets its signals in, then drains the pipe
// if one is used and waits. Captured files are read back only after that wait, and one that cannot
// be opened reads as empty.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

// Needs a running test, since current_test_info() is null outside one. The folder is named
// suite.test and wiped here, so a second Scratch in the same test empties the first one's folder.
Scratch::Scratch() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::current_path() / "host-scratch" /
           (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // A store configuration, as every installation has one (start-up opens
    // the store); tests of a missing one remove it.
    write_store_config(dir_);
}

fs::path Scratch::install_compiler(const std::string& program, const std::string& folder) {
    const fs::path target_dir = folder.empty() ? dir_ : dir_ / folder;
    fs::create_directories(target_dir);
    const fs::path target = target_dir / "tb.exe";
    fs::copy_file(fs::path(BRINDLE_PROGRAMS) / (program + ".com"), target,
                  fs::copy_options::overwrite_existing);
    return target;
}

Outcome Scratch::run(const std::vector<std::string>& args, const std::string& input,
                     const std::string& path) const {
    return spawn(std::string(BRINDLE_BIN) + "/" + binary_, args, input, path, [](pid_t) {});
}

Outcome Scratch::run_binary(const fs::path& binary, const std::vector<std::string>& args,
                            const std::string& input, const std::string& path) const {
    return spawn(binary.string(), args, input, path, [](pid_t) {});
}

Outcome Scratch::run_and_signal(const std::vector<std::string>& args,
                                const std::function<bool()>& ready, int sig, int again_after_ms) const {
    return spawn(std::string(BRINDLE_BIN) + "/" + binary_, args, "", "", [&](pid_t pid) {
        // The signal goes out even if ready() never held. A child that has already exited stays a
        // zombie until spawn waits for it, so its PID cannot have passed to another process.
        for (int i = 0; i < 1000 && !ready(); ++i) usleep(10000);
        kill(pid, sig);
        if (again_after_ms >= 0) {
            usleep(useconds_t(again_after_ms) * 1000);
            kill(pid, sig);
        }
    });
}

Outcome Scratch::spawn(const std::string& binary, const std::vector<std::string>& args,
                       const std::string& input, const std::string& path,
                       const std::function<void(pid_t)>& meanwhile) const {
    const fs::path in = dir_ / ".stdin", out = dir_ / ".stdout", err = dir_ / ".stderr";
    // The temporary stream is destroyed at the end of this statement, which flushes the input
    // before the child opens the file.
    std::ofstream(in, std::ios::binary) << input;
    int pipe_ends[2] = {-1, -1};
    if (pipe_output_ && pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The child leaves through _exit on failure, so exit handlers and buffered output
        // inherited from the parent are not run or written twice. Code 126 means the set-up
        // failed, 127 that execv did.
        if (chdir(dir_.c_str()) != 0) _exit(126);
        int fd0 = open(in.c_str(), O_RDONLY);
        const std::string target = output_path_.empty() ? out.string() : output_path_;
        int fd1 = pipe_output_ ? pipe_ends[1] : open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int fd2 = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd0 < 0 || fd1 < 0 || fd2 < 0) _exit(126);
        dup2(fd0, 0);
        dup2(fd1, 1);
        dup2(fd2, 2);
        if (pipe_output_) close(pipe_ends[0]);
        setenv("PATH", path.c_str(), 1);
        // The DOS's bytes, CR LF and all, as the tests were written to see
        // them; a test of the host's own line ends sets BRINDLE_NEWLINE.
        setenv("BRINDLE_NEWLINE", "dos", 1);
        // Order decides what wins: settings_ can replace PATH and BRINDLE_NEWLINE, but the three
        // names unset below can only come from environment, which is applied last.
        for (const auto& [name, value] : settings_) setenv(name.c_str(), value.c_str(), 1);
        unsetenv("BRINDLE_DRIVE_C");
        unsetenv("BRINDLE_MEMORY_KIB");
        unsetenv("BRDIR");
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    Outcome o;
    meanwhile(pid);
    if (pipe_output_) {
        // The parent's copy of the write end must be closed first, or read would never report end
        // of file. Draining before waitpid keeps a child that fills the pipe from blocking
        // forever.
        close(pipe_ends[1]);
        char chunk[4096];
        for (ssize_t n; (n = read(pipe_ends[0], chunk, sizeof chunk)) > 0;) o.out.append(chunk, size_t(n));
        close(pipe_ends[0]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by SIGINT (2) gives 130, as a shell reports it.
    o.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (!pipe_output_) o.out = slurp(out);
    o.err = slurp(err);
    return o;
}

std::string startup_line(const fs::path& compiler) {
    return "brindle run time system loaded using compiler :" + compiler.string();
}

std::string error_report(const std::string& message, int line) {
    return "\r\nBrindle Run time library error:\r\n\t " + message + "\r\nline " +
           std::to_string(line) + "\r\n(null) 0\r\n";
}

}  // namespace test_support
