// A desktop for window tests: an Xvfb server of its own (started with
// -displayfd, so each test gets a free display), and brindle-pc run as a
// child process with chosen settings, its output in files. Windows are
// found, captured (xwd), typed and clicked into (xdotool) and asked to
// close (a WM_DELETE_WINDOW message, as a window manager sends it).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/video/screen.h"

namespace platform::video::test {

class VirtualDesktop {
public:
    // Xvfb, xdotool and xwd are installed.
    static bool available();

    VirtualDesktop(int width = 1280, int height = 1024);
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    bool running() const { return !display_.empty(); }
    const std::string& display() const { return display_; }  // ":N"

    // A shell command on this desktop; its standard output.
    std::string run(const std::string& command) const;
    // The window with this title (waited for, about five seconds); 0 if none.
    unsigned long find_window(const std::string& title) const;
    // The window's picture once two captures in a row agree (at most about
    // five seconds); empty if it never settles.
    Image settled_capture(unsigned long window) const;
    void close_window(unsigned long window) const;

private:
    pid_t server_ = -1;
    std::string display_;
};

// A program with an environment of our choosing, standard input from
// /dev/null and its standard output and error in files; killed if it is
// still running at the end.
class Child {
public:
    // `set`: NAME=value entries; `unset`: names removed from this process's environment.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& set,
          const std::vector<std::string>& unset);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Waits for the end (at most timeout_ms); the exit code, or -1.
    int wait(int timeout_ms);
    // Waits until standard output holds `text` (at most about five seconds).
    bool wait_for_output(const std::string& text) const;
    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    int status_ = -1;
    std::string out_path_, err_path_;
};

}  // namespace platform::video::test
