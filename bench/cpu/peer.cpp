/*
 * Times a DOS program under dosbox by running the whole emulator as a child process and
 * subtracting the time an empty program takes. The constructor finds dosbox and makes a temporary
 * folder, which serves as drive C: and holds the configuration, and the destructor removes it.
 * seconds() copies the program in, takes the start-up time for the same cycles setting, and keeps
 * the fastest run. Runs share one configuration file and one program name, so they must follow one
 * another.
 */
#include "peer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <algorithm>

namespace cpu_bench {

namespace fs = std::filesystem;

namespace {

std::string find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const fs::path candidate = fs::path(dir) / name;
        if (!dir.empty() && fs::exists(candidate)) return candidate.string();
    }
    return {};
}

}  // namespace

Peer::Peer() {
    binary_ = find_on_path("dosbox");
    // folder_ stays empty here, which tells the destructor that there is nothing to remove.
    if (binary_.empty()) return;
    folder_ = (fs::temp_directory_path() / ("cpu-bench-peer-" + std::to_string(::getpid()))).string();
    fs::create_directories(folder_);
    // An empty program: MOV AH, 4Ch; INT 21h.
    std::ofstream(fs::path(folder_) / "EMPTY.COM", std::ios::binary) << "\xB4\x4C\xCD\x21";
}

Peer::~Peer() {
    if (!folder_.empty()) {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
}

std::optional<double> Peer::run_once(const std::string& program, const std::string& setting) {
    const fs::path conf = fs::path(folder_) / "dosbox.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // dosbox reads it.
    std::ofstream(conf) << "[sdl]\noutput=surface\n[cpu]\ncore=dynamic\ncputype=auto\ncycles=" << setting
                        << "\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[midi]\nmpu401=none\n";
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + binary_ + "' -conf '" +
                                conf.string() + "' -c 'mount c " + folder_ + "' -c c: -c " + program +
                                " -c exit >/dev/null 2>&1 </dev/null";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0) return std::nullopt;
    return elapsed;
}

double Peer::startup(const std::string& setting) {
    for (const auto& [s, t] : startup_)
        if (s == setting) return t;
    // If all three runs fail, 1e9 is kept and seconds() gives a negative result, which workloads()
    // in main.cpp drops by its test for *t > 0.
    double best = 1e9;
    for (int i = 0; i < 3; ++i)
        if (auto t = run_once("EMPTY.COM", setting)) best = std::min(best, *t);
    startup_.emplace_back(setting, best);
    return best;
}

std::optional<double> Peer::seconds(const std::string& path, const std::string& setting, int runs) {
    // The fixed name fits DOS's 8.3 limit whatever the source file is called.
    fs::copy_file(path, fs::path(folder_) / "PROG.COM", fs::copy_options::overwrite_existing);
    const double base = startup(setting);
    std::optional<double> best;
    for (int i = 0; i < runs; ++i) {
        const std::optional<double> t = run_once("PROG.COM", setting);
        if (!t) return std::nullopt;
        if (!best || *t < *best) best = t;
    }
    // Needs runs to be at least 1, or best is empty. A best run of 3.2 s with a start-up of 1.2 s
    // gives 2.0 s.
    return *best - base;
}

}  // namespace cpu_bench
