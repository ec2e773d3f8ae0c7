// The test desktop and child processes.
#include "desktop.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/tmux_pane.h"
#include "xwd_image.h"

// Last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

extern char** environ;

namespace platform::video::test {
namespace {

bool installed(const char* tool) {
    // The shell prints the tool's path when it finds it and nothing otherwise, so the name in the
    // output means it is there.
    return test_support::shell(std::string("command -v ") + tool).find(tool) != std::string::npos;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string temp_path(const std::string& stem) {
    // The process id keeps parallel test processes apart, and the counter keeps calls within one
    // process apart.
    static int count = 0;
    return ::testing::TempDir() + stem + "_" + std::to_string(getpid()) + "_" + std::to_string(++count);
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

bool VirtualDesktop::available() { return installed("Xvfb") && installed("xdotool") && installed("xwd"); }

VirtualDesktop::VirtualDesktop(int width, int height) {
    int ready[2];
    if (pipe(ready) != 0) return;
    server_ = fork();
    if (server_ == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0), dup2(null, 1), dup2(null, 2);
        // The write end of the pipe stays open across exec, so its number can be handed to Xvfb as
        // the descriptor to report on.
        const std::string fd = std::to_string(ready[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its own write end, or the read loop below would never see end of file
    // if Xvfb exits without reporting.
    close(ready[1]);
    // Xvfb writes the display number when it accepts connections.
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    // No number means the server never came up, and display_ is then left as it was.
    if (!number.empty()) display_ = ":" + number;
}

VirtualDesktop::~VirtualDesktop() {
    // A failed fork leaves -1 here, and kill(-1) would signal every process the user may reach.
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
}

std::string VirtualDesktop::run(const std::string& command) const {
    return test_support::shell("DISPLAY=" + display_ + " " + command);
}

unsigned long VirtualDesktop::find_window(const std::string& title) const {
    for (int i = 0; i < 100; ++i) {
        // The title is used as a regular expression anchored at both ends, so special characters
        // in it act as pattern syntax.
        const std::string found = run("xdotool search --name '^" + title + "$'");
        if (!found.empty()) return std::strtoul(found.c_str(), nullptr, 10);
        sleep_ms(50);
    }
    return 0;
}

// Captures the window until two pictures in a row are equal, which takes at least two rounds.
// After 50 rounds without a match it returns an empty image.
Image VirtualDesktop::settled_capture(unsigned long window) const {
    const std::string path = temp_path("window") + ".xwd";
    Image last;
    for (int i = 0; i < 50; ++i) {
        run("xwd -silent -id " + std::to_string(window) + " -out " + path);
        Image now = read_xwd(path);
        // The width test keeps two empty pictures from counting as a settled window.
        if (now.width > 0 && now == last) {
            ::unlink(path.c_str());
            return now;
        }
        last = std::move(now);
        sleep_ms(100);
    }
    ::unlink(path.c_str());
    return {};
}

// Sends the message a window manager sends when the user clicks the close button, so the program
// can shut down by its own path instead of being killed.
void VirtualDesktop::close_window(unsigned long window) const {
    Display* d = XOpenDisplay(display_.c_str());
    if (!d) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &e);
    XFlush(d);
    XCloseDisplay(d);
}

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& set,
             const std::vector<std::string>& unset)
    : out_path_(temp_path("child") + ".out"), err_path_(temp_path("child") + ".err") {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool keep = true;
        // The "=" is part of the prefix, so unsetting FOO leaves FOOBAR alone.
        for (const std::string& name : unset) keep = keep && entry.rfind(name + "=", 0) != 0;
        // For "DISPLAY=:5" the prefix is "DISPLAY=", which drops the inherited entry so that the
        // one appended below is the only one. Each entry in set therefore needs an "=".
        for (const std::string& s : set) keep = keep && entry.rfind(s.substr(0, s.find('=') + 1), 0) != 0;
        if (keep) env.push_back(entry);
    }
    env.insert(env.end(), set.begin(), set.end());
    pid_ = fork();
    if (pid_ == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0), dup2(out, 1), dup2(err, 2);
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        args.push_back(nullptr), envp.push_back(nullptr);
        // execve does not search PATH, so argv[0] must be a path to the program. The pointers
        // refer to strings in argv and env, which live until the exec replaces the process.
        execve(args[0], args.data(), envp.data());
        // Reached only if exec fails. _exit skips the exit handlers and stdio buffers copied from
        // the test process, and wait() then reports 127.
        _exit(127);
    }
}

Child::~Child() {
    // A negative status_ means the child has not been reaped yet. Once it has, its pid may belong
    // to another process and must not be signalled.
    if (pid_ > 0 && status_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    ::unlink(out_path_.c_str());
    ::unlink(err_path_.c_str());
}

// Polls every 20 ms and keeps the result, so later calls return it at once. A timeout of 0 still
// polls once, and a negative result means the child was still running.
int Child::wait(int timeout_ms) {
    for (int waited = 0; status_ < 0 && waited <= timeout_ms; waited += 20) {
        int st = 0;
        if (waitpid(pid_, &st, WNOHANG) == pid_) {
            // A child ended by a signal gives 128 plus its number, as in a shell: SIGKILL (9)
            // gives 137.
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            break;
        }
        sleep_ms(20);
    }
    return status_;
}

bool Child::wait_for_output(const std::string& text) const {
    for (int i = 0; i < 100; ++i) {
        // The whole file is read again each round, so text that the child writes in several pieces
        // is still found.
        if (out().find(text) != std::string::npos) return true;
        sleep_ms(50);
    }
    return false;
}

std::string Child::out() const { return read_file(out_path_); }
std::string Child::err() const { return read_file(err_path_); }

}  // namespace platform::video::test
