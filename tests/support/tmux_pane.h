// A program in a tmux pane as a person would see it in a terminal: a tmux
// server of its own (one per pane, gone at the end) with one session whose
// pane runs the command; the pane's text, its colours, keys and resizing.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace test_support {

// Runs a shell command and returns its standard output.
inline std::string shell(const std::string& cmd) {
    std::string out;
    FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    for (int ch; (ch = std::fgetc(p)) != EOF;) out += char(ch);
    pclose(p);
    return out;
}

inline bool tmux_installed() { return shell("tmux -V").find("tmux") != std::string::npos; }
inline bool tmux_found() { return tmux_installed(); }

class Pane {
public:
    explicit Pane(const std::string& command, int columns = 80, int rows = 25) {
        static int count = 0;
        socket_ = "brindle-test-" + std::to_string(getpid()) + "-" + std::to_string(++count);
        shell(tmux() + " new-session -d -s t -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " \"" +
              command + "\"");
    }
    ~Pane() { shell(tmux() + " kill-server"); }
    Pane(const Pane&) = delete;
    Pane& operator=(const Pane&) = delete;

    // The pane's lines; with colours, as SGR sequences and with the spaces
    // at their ends (coloured cells too).
    std::string capture(bool colours = false) {
        return shell(tmux() + " capture-pane -p" + (colours ? " -e -N" : "") + " -t t");
    }
    std::string query(const std::string& format) { return shell(tmux() + " display-message -p -t t '" + format + "'"); }
    void keys(const std::string& k) { shell(tmux() + " send-keys -t t " + k); }
    void resize(int columns, int rows) {
        shell(tmux() + " resize-window -t t -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    }

    // Waits (at most about five seconds) until `done` holds.
    static bool wait_until(const std::function<bool()>& done) {
        for (int i = 0; i < 100; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Waits until the pane shows `text`.
    bool wait_for(const std::string& text) {
        return wait_until([&] { return capture().find(text) != std::string::npos; });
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
