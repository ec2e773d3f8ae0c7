// The host's costs: brindle from start to exit with a "tb.exe" that ends at
// once (wall time of the whole process), and one call through a resolved
// site: the far call into a procedure stub, its host call and the far
// return.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "linker/procedure_table.h"
#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;

class NoFatal : public base::Fatal {
public:
    [[noreturn]] void saerror(const std::string& message) override {
        throw std::runtime_error(message);
    }
};

// CX calls through the resolved site of _LN, then HLT.
void ResolvedSiteCall(benchmark::State& state) {
    platform::Machine m;
    NoFatal fatal;
    linker::ProcedureTable table(m, {0, 0x0640}, 0x0610, fatal);
    uint64_t calls = 0;
    table.define("_LN", [&] { ++calls; });
    const platform::FarPtr e = table.entry("_LN");
    const uint8_t code[] = {0x90, 0x9A, uint8_t(e.off), uint8_t(e.off >> 8), uint8_t(e.seg),
                            uint8_t(e.seg >> 8),  // the resolved site
                            0xE2, 0xF8,           // LOOP back to the site
                            0xF4};                // HLT
    for (uint16_t i = 0; i < sizeof code; ++i) m.memory().write8(0x1000, i, code[i]);
    auto& cpu = m.cpu();
    cpu.set(platform::cpu::SS, 0x2000);
    cpu.set(platform::cpu::SP, 0xFFFE);
    constexpr uint16_t kCalls = 10000;
    for (auto _ : state) {
        cpu.set(platform::cpu::CS, 0x1000);
        cpu.set_ip(0);
        cpu.set(platform::cpu::CX, kCalls);
        m.run();
    }
    if (calls != uint64_t(state.iterations()) * kCalls) state.SkipWithError("calls lost");
    // Seconds per call, printed with an SI prefix (n for nanoseconds).
    state.counters["per_call"] = benchmark::Counter(
        double(state.iterations()) * kCalls,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ResolvedSiteCall);

// brindle from start to exit, in a scratch folder with host_exit as tb.exe:
// the PC's set-up, the store's check, the child's load and run, the exit.
void WholeRun(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("brindle-host-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(BRINDLE_PROGRAMS) / "host_exit.com", dir / "tb.exe",
                  fs::copy_options::overwrite_existing);
    // Start-up opens and closes the store, so the folder has its configuration.
    std::ofstream(dir / "7layer.sys", std::ios::binary)
        << "INDEXFILE=index\r\nHEAPFILE=heap\r\nPIDLAMFILE=pidlam\r\nNEWINDEX=newindex\r\n"
           "OLDINDEX=oldindex\r\nMACHINEID=1 2 3\r\n";
    const std::string binary = std::string(BRINDLE_BIN) + "/brindle";
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("brindle did not exit with 0");
            break;
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(WholeRun)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
