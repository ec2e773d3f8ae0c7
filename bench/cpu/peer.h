// The peer emulator of cpu-bench: Debian's dosbox with its recompiling core
// (core=dynamic), run headless, timing one DOS program with the emulator's
// own start-up and shut-down (an empty program's run) taken out.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cpu_bench {

class Peer {
public:
    // Finds dosbox on PATH; available() is false when it is not there.
    Peer();
    ~Peer();
    bool available() const { return !binary_.empty(); }
    // The cycle settings tried; the fastest run of each program counts.
    const std::vector<std::string>& settings() const { return settings_; }
    // Seconds the program at `path` takes under `setting`, start-up taken
    // out; nothing when dosbox failed to run.
    std::optional<double> seconds(const std::string& path, const std::string& setting, int runs);

private:
    std::optional<double> run_once(const std::string& program, const std::string& setting);
    double startup(const std::string& setting);

    std::string binary_;
    std::string folder_;  // scratch folder: drive C: of the peer
    std::vector<std::string> settings_{"max", "fixed 1000000"};
    std::vector<std::pair<std::string, double>> startup_;
};

}  // namespace cpu_bench
