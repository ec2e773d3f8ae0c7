// Running a host program of the build (brindle, brindle-store) in a folder
// with its output captured: waited for, or started and left running so
// that a test can kill it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace store_tests {

struct Ran {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out, err;
};

inline std::string file_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program of the build's bin folder, started in `folder` with its
// output in files beside the folder's (named for the folder).
class Started {
public:
    Started(const std::filesystem::path& folder, const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::string>& environment = {})
        : out_(folder.string() + ".out"), err_(folder.string() + ".err") {
        const std::string binary = std::string(BRINDLE_BIN) + "/" + program;
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            int in = open("/dev/null", O_RDONLY);
            int o = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || o < 0 || e < 0) _exit(126);
            dup2(in, 0);
            dup2(o, 1);
            dup2(e, 2);
            unsetenv("BRINDLE_DRIVE_C");
            unsetenv("BRINDLE_MEMORY_KIB");
            setenv("BRINDLE_TERMINAL", "off", 1);
            setenv("PATH", "", 1);
            for (const std::string& v : environment) putenv(const_cast<char*>(v.c_str()));
            std::vector<char*> argv{const_cast<char*>(binary.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            _exit(127);
        }
    }
    ~Started() {
        if (pid_ > 0 && !done_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    // True when it has ended (its outcome is then ready).
    bool ended() {
        if (done_) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        finish(status);
        return true;
    }
    void kill_now() {
        if (!ended()) kill(pid_, SIGKILL);
    }
    Ran wait() {
        if (!done_) {
            int status = 0;
            waitpid(pid_, &status, 0);
            finish(status);
        }
        return ran_;
    }

private:
    void finish(int status) {
        done_ = true;
        ran_.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        ran_.out = file_text(out_);
        ran_.err = file_text(err_);
    }
    std::string out_, err_;
    pid_t pid_ = -1;
    bool done_ = false;
    Ran ran_;
};

inline Ran run_in(const std::filesystem::path& folder, const std::string& program,
                  const std::vector<std::string>& args, const std::vector<std::string>& environment = {}) {
    return Started(folder, program, args, environment).wait();
}

}  // namespace store_tests
