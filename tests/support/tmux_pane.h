// A tmux server of its own with one 80x25 pane running a shell command, for
// the tests that look at brindle on a terminal as a person does; the server
// is gone at the end. Tests skip when tmux is not installed (tmux_found).
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace test_support {

// The standard output of a shell command (its standard error dropped).
inline std::string shell_output(const std::string& cmd) {
    std::string out;
    FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    for (int ch; (ch = std::fgetc(p)) != EOF;) out += char(ch);
    pclose(p);
    return out;
}

inline bool tmux_found() { return shell_output("tmux -V").find("tmux") != std::string::npos; }

class Pane {
public:
    explicit Pane(const std::string& command) {
        static int count = 0;
        socket_ = "brindle-pane-" + std::to_string(getpid()) + "-" + std::to_string(++count);
        shell_output(tmux() + " new-session -d -s t -x 80 -y 25 \"" + command + "\"");
    }
    ~Pane() { shell_output(tmux() + " kill-server"); }
    Pane(const Pane&) = delete;
    Pane& operator=(const Pane&) = delete;

    std::string capture(bool colours = false) {
        return shell_output(tmux() + " capture-pane -p" + (colours ? " -e" : "") + " -t t");
    }
    std::string query(const std::string& format) {
        return shell_output(tmux() + " display-message -p -t t '" + format + "'");
    }
    void keys(const std::string& k) { shell_output(tmux() + " send-keys -t t " + k); }

    // Waits (at most about five seconds) until the pane shows `text`.
    bool wait_for(const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            if (capture().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    std::string tmux() const { return "tmux -L " + socket_ + " -f /dev/null"; }
    std::string socket_;
};

// Line n (from 0) of a captured screen.
inline std::string screen_line(const std::string& screen, int n) {
    size_t at = 0;
    for (int i = 0; i < n && at != std::string::npos; ++i) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
}

}  // namespace test_support
