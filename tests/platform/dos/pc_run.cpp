/*
 * Starts brindle-pc as a separate process in the test's folder and gathers its exit code, output
 * and error text. Each run writes the input to a file, forks, connects the three standard streams
 * in the child and calls execve. The parent then feeds the input pipe, drains the output pipe and
 * waits, in that order, before it reads the files.
 */
#include "pc_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "dos_fixture_paths.h"

namespace platform::dos::testing {

namespace fs = std::filesystem;

namespace {

// The pointers belong to the given strings, which must outlive the vector. The null at the end is
// how execve finds the end of a list.
std::vector<char*> c_strings(const std::vector<std::string>& strings) {
    std::vector<char*> v;
    for (const std::string& s : strings) v.push_back(const_cast<char*>(s.c_str()));
    v.push_back(nullptr);
    return v;
}

}  // namespace

std::string test_program(const std::string& name) { return std::string(BRINDLE_PROGRAMS) + "/" + name; }

PcOutcome run_pc(const fs::path& folder, const PcRun& run) {
    // The stream files lie beside the folder, so the program under test does not meet them in its
    // own directory.
    const fs::path streams = folder.parent_path() / (folder.filename().string() + ".streams");
    fs::create_directories(streams);
    const fs::path in = streams / "stdin", out = streams / "stdout", err = streams / "stderr";
    // The temporary stream closes at the end of this statement, so the input is complete on disk
    // before the fork.
    std::ofstream(in, std::ios::binary) << run.input;
    const std::string binary = std::string(BRINDLE_BIN) + "/brindle-pc";
    std::vector<std::string> argv_strings{binary};
    argv_strings.insert(argv_strings.end(), run.args.begin(), run.args.end());

    int pipe_fds[2] = {-1, -1};
    int input_fds[2] = {-1, -1};
    if (run.output_through_pipe && pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    if (run.input_through_pipe && pipe(input_fds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Exit code 126 means the setup failed and 127 that execve did. _exit leaves the stdio
        // buffers copied from the parent unwritten.
        if (chdir(folder.c_str()) != 0) _exit(126);
        int fd0 = run.input_through_pipe ? input_fds[0] : open(in.c_str(), O_RDONLY);
        int fd1 = run.output_through_pipe ? pipe_fds[1] : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int fd2 = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd0 < 0 || fd1 < 0 || fd2 < 0) _exit(126);
        dup2(fd0, 0);
        dup2(fd1, 1);
        dup2(fd2, 2);
        if (run.output_through_pipe) close(pipe_fds[0]);
        // A child that kept this write end would never see the end of its own input.
        if (run.input_through_pipe) close(input_fds[1]);
        std::vector<char*> argv = c_strings(argv_strings);
        std::vector<char*> envp = c_strings(run.environment);
        execve(binary.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    PcOutcome o;
    if (run.input_through_pipe) {
        // Test inputs are small: they fit in the pipe before the child reads.
        close(input_fds[0]);
        if (write(input_fds[1], run.input.data(), run.input.size()) != ssize_t(run.input.size()))
            throw std::runtime_error("input did not fit the pipe");
        close(input_fds[1]);
    }
    if (run.output_through_pipe) {
        // While the parent holds a write end, the read loop below cannot reach end of file.
        close(pipe_fds[1]);
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) o.out.append(buffer, size_t(n));
        close(pipe_fds[0]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by signal 9 gives 137.
    o.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (!run.output_through_pipe) o.out = read_file(out);
    o.err = read_file(err);
    return o;
}

}  // namespace platform::dos::testing
