// cpu-bench [--no-peer] [--no-programs]: millions of 8086 instructions per
// second of both CPU cores, and of the peer emulator (peer.h) on the same
// programs in the same run; and the cost of one host call round trip (far
// call into a stub, a host routine that does nothing, far return) on both
// cores. --no-peer leaves the peer out, --no-programs the DOS programs.
//
// The workloads are DOS programs run on a whole emulated PC: the
// hand-written sieve, C kernels built with bcc -Md (kernels/*.c), and a
// loop that rewrites its own code as it runs. Each
// runs five times on each core and the fastest run counts; the peer's
// figure is its fastest run under any of its cycle settings. The
// instruction count is our cores' (both must agree, and so must the
// programs' return codes), so the peer's figure is in the same
// instructions. The Brindle compiler's generated-code benchmarks run through
// the brindle binary on both cores (brindle_programs below).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <algorithm>

#include "peer.h"
#include "platform/pc.h"

namespace {

using platform::Machine;
using namespace platform::cpu;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr uint16_t kCode = 0x1000;
constexpr uint16_t kData = 0x2000;
constexpr uint16_t kStubSeg = 0x3000;
constexpr uint16_t kStack = 0x4000;

const char* core_name(Core core) { return core == Core::Translating ? "translating" : "interpreter"; }

std::string program_path(const std::string& name) { return std::string(CPU_BENCH_PROGRAMS) + "/" + name; }

std::vector<uint8_t> read_program(const std::string& name) {
    const std::string path = program_path(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---------------------------------------------------------------- bare machine

void load(Machine& m, const std::vector<uint8_t>& program) {
    m.memory().write_block(platform::linear(kCode, 0), program.data(), program.size());
    m.cpu().set(CS, kCode);
    m.cpu().set(DS, kData);
    m.cpu().set(SS, kStack);
    m.cpu().set(SP, 0xFFFE);
}

void bare_sieve(Core core) {
    Machine m(core);
    load(m, read_program("sieve.bin"));
    constexpr uint16_t kRounds = 2000;
    m.cpu().set(BP, kRounds);
    m.cpu().set_ip(0);
    const uint64_t before = m.cpu().instructions();
    const auto start = Clock::now();
    const StopReason why = m.run();
    const double elapsed = seconds_since(start);
    const uint64_t executed = m.cpu().instructions() - before;
    if (why != StopReason::Halted || m.cpu().dx() != 1899)
        throw std::runtime_error("the sieve went wrong: " + std::to_string(m.cpu().dx()) + " primes");
    std::printf("bare sieve, %s: %.1f million instructions per second (%llu instructions, %.3f s)\n",
                core_name(core), double(executed) / elapsed / 1e6,
                static_cast<unsigned long long>(executed), elapsed);
}

double loop_seconds(Machine& m, uint16_t ip, uint16_t count) {
    m.cpu().set(CX, count);
    m.cpu().set_ip(ip);
    const auto start = Clock::now();
    m.run();
    return seconds_since(start);
}

void host_call_round_trip(Core core) {
    Machine m(core);
    load(m, read_program("host_call.bin"));
    m.add_stub(kStubSeg, 0, "nothing", [] {}, platform::StubReturn::Far);
    constexpr int kPasses = 200;
    constexpr uint16_t kCount = 50000;
    double with_calls = 0, without = 0;
    for (int i = 0; i < kPasses; ++i) {
        with_calls += loop_seconds(m, 0x000, kCount);
        without += loop_seconds(m, 0x100, kCount);
    }
    const double n = double(kPasses) * kCount;
    std::printf("host call round trip, %s: %.1f ns (loop of %.0f calls %.1f ns an iteration, "
                "empty loop %.1f ns)\n",
                core_name(core), (with_calls - without) / n * 1e9, n, with_calls / n * 1e9,
                without / n * 1e9);
}

// ---------------------------------------------------------------- DOS programs

struct Workload {
    const char* name;
    const char* file;  // in the benchmark's build folder
    int return_code;   // what a correct run returns (its low byte)
    int peer_runs;     // runs of the peer under each cycle setting
};

// The hand-written sieve, the C kernels and the self-rewriting loop (the
// case where translation must not cost more than it saves). Programs built
// by the Brindle compiler join this list as they come (a .COM or .EXE file
// built with the benchmark and its return code); they then appear in the
// table, with the peer, like the others.
const Workload kWorkloads[] = {
    {"sieve (assembly)", "sieve_dos.com", 107, 2},
    {"sieve.c", "kernels/sieve.com", 107, 2},
    {"records.c", "kernels/records.com", 132, 2},
    {"sort.c", "kernels/sort.com", 36, 2},
    {"longs.c", "kernels/longs.com", 85, 2},
    {"fib.c", "kernels/fib.com", 129, 2},
    // The peer takes some 10 s for this one.
    {"rewrite (assembly)", "rewrite_dos.com", 128, 1},
};

struct OurRun {
    double seconds;
    uint64_t instructions;
    int return_code;
};

OurRun run_ours(const std::string& path, Core core) {
    platform::PcConfig config;
    config.cpu = core;
    config.drive_c = fs::path(path).parent_path().string();
    platform::Pc pc(config);
    pc.dos().create_host_process({}, "CPU-BENCH");
    const uint64_t before = pc.machine().cpu().instructions();
    const auto start = Clock::now();
    const platform::dos::Result<uint16_t> r = pc.dos().exec(path, "", {});
    const double elapsed = seconds_since(start);
    if (!r.ok()) throw std::runtime_error(path + ": DOS error " + std::to_string(r.error));
    return {elapsed, pc.machine().cpu().instructions() - before, r.value & 0xFF};
}

OurRun best_of(const std::string& path, Core core, int runs) {
    OurRun best = run_ours(path, core);
    for (int i = 1; i < runs; ++i) {
        const OurRun r = run_ours(path, core);
        if (r.instructions != best.instructions || r.return_code != best.return_code)
            throw std::runtime_error(path + ": runs differ");
        if (r.seconds < best.seconds) best = r;
    }
    return best;
}

void workloads(bool with_peer) {
    cpu_bench::Peer peer;
    if (with_peer && !peer.available())
        std::printf("dosbox not found (Debian package dosbox): the peer's figures are skipped\n");
    with_peer = with_peer && peer.available();
    std::printf("\n%-18s %13s %12s %12s %12s %9s %9s\n", "program", "instructions", "interpreter",
                "translating", "peer", "tr/int", "tr/peer");
    std::printf("%-18s %13s %12s %12s %12s\n", "", "", "(MIPS)", "(MIPS)", "(MIPS)");
    // Geometric means over all programs and over the C kernels alone.
    struct Mean {
        double log_int = 0, log_peer = 0;
        int n_int = 0, n_peer = 0;
    } all, kernels;
    for (const Workload& w : kWorkloads) {
        const std::string path = program_path(w.file);
        if (!fs::exists(path)) {
            std::printf("%-18s skipped: %s was not built (bcc not installed?)\n", w.name, w.file);
            continue;
        }
        const OurRun interp = best_of(path, Core::Interpreter, 5);
        const OurRun trans = best_of(path, Core::Translating, 5);
        if (interp.instructions != trans.instructions || interp.return_code != trans.return_code)
            throw std::runtime_error(std::string(w.name) + ": the cores disagree (" +
                                     std::to_string(interp.instructions) + " instructions, return code " +
                                     std::to_string(interp.return_code) + " against " +
                                     std::to_string(trans.instructions) + ", " +
                                     std::to_string(trans.return_code) + ")");
        if (trans.return_code != w.return_code)
            throw std::runtime_error(std::string(w.name) + ": return code " +
                                     std::to_string(trans.return_code) + ", expected " +
                                     std::to_string(w.return_code));
        const double mi = double(trans.instructions) / 1e6;
        const double int_mips = mi / interp.seconds, tr_mips = mi / trans.seconds;
        std::optional<double> peer_seconds;
        if (with_peer)
            for (const std::string& setting : peer.settings())
                if (auto t = peer.seconds(path, setting, w.peer_runs);
                    t && *t > 0 && (!peer_seconds || *t < *peer_seconds))
                    peer_seconds = t;
        const bool kernel = std::string(w.file).rfind("kernels/", 0) == 0;
        for (Mean* m : {&all, &kernels}) {
            if (m == &kernels && !kernel) continue;
            m->log_int += std::log(tr_mips / int_mips);
            ++m->n_int;
        }
        char peer_text[32] = "-", ratio_text[32] = "-";
        if (peer_seconds) {
            const double peer_mips = mi / *peer_seconds;
            std::snprintf(peer_text, sizeof peer_text, "%.1f", peer_mips);
            std::snprintf(ratio_text, sizeof ratio_text, "%.2f", tr_mips / peer_mips);
            for (Mean* m : {&all, &kernels}) {
                if (m == &kernels && !kernel) continue;
                m->log_peer += std::log(tr_mips / peer_mips);
                ++m->n_peer;
            }
        }
        std::printf("%-18s %13llu %12.1f %12.1f %12s %9.2f %9s\n", w.name,
                    static_cast<unsigned long long>(trans.instructions), int_mips, tr_mips, peer_text,
                    tr_mips / int_mips, ratio_text);
        std::fflush(stdout);
    }
    for (const auto& [m, what] : {std::pair{&kernels, "the C kernels"}, std::pair{&all, "all programs"}}) {
        if (m->n_int == 0) continue;
        std::printf("geometric mean over %s: translating/interpreter %.2f", what,
                    std::exp(m->log_int / m->n_int));
        if (m->n_peer > 0) std::printf(", translating/peer %.2f", std::exp(m->log_peer / m->n_peer));
        std::printf("\n");
    }
}

// ---------------------------------------------------------------- Brindle programs

// The compiler's generated-code benchmarks (bench/compiler/*.b) run through
// the brindle binary on each core: the fastest of five runs, less the
// fastest run of an empty program (start-up and end). The peer cannot run
// them: the run-time system they call is this system's C++, reached by
// host calls. Their output must be the same on both cores.
struct BrindleRun {
    double seconds;
    std::string out;
};

BrindleRun run_brindle(const fs::path& folder, const std::string& program, Core core) {
    const std::string command = "cd '" + folder.string() + "' && BRINDLE_TERMINAL=off BRINDLE_CPU=" +
                                core_name(core) + " '" + BRINDLE_BIN + "/brindle' " + program +
                                " >out.txt 2>&1 </dev/null";
    BrindleRun best{1e9, ""};
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        const int status = std::system(command.c_str());
        const double elapsed = seconds_since(start);
        std::ifstream in(folder / "out.txt", std::ios::binary);
        std::string out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (status != 0 && status != (255 << 8)) throw std::runtime_error(program + ": brindle failed: " + out);
        if (elapsed < best.seconds) best = {elapsed, out};
    }
    return best;
}

void brindle_programs() {
    const fs::path folder = fs::temp_directory_path() / ("cpu-bench-brindle-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "7layer.sys", std::ios::binary)
        << "INDEXFILE=index\r\nHEAPFILE=heap\r\nPIDLAMFILE=pidlam\r\nNEWINDEX=newindex\r\n"
           "OLDINDEX=oldindex\r\nMACHINEID=1 2 3\r\n";
    std::vector<std::string> programs;
    for (const auto& entry : fs::directory_iterator(BRINDLE_PROGRAMS_DIR))
        if (entry.path().extension() == ".b") programs.push_back(entry.path().filename().string());
    std::sort(programs.begin(), programs.end());
    for (const std::string& p : programs)
        fs::copy_file(fs::path(BRINDLE_PROGRAMS_DIR) / p, folder / p, fs::copy_options::overwrite_existing);
    std::printf("\nBrindle programs (bench/compiler, through brindle; the peer cannot run them)\n");
    std::printf("%-18s %14s %14s %9s\n", "program", "interpreter", "translating", "tr/int");
    double empty[2] = {0, 0};
    for (Core core : {Core::Interpreter, Core::Translating})
        empty[core == Core::Translating] = run_brindle(folder, "empty.b", core).seconds;
    for (const std::string& p : programs) {
        if (p == "empty.b") continue;
        const BrindleRun i = run_brindle(folder, p, Core::Interpreter);
        const BrindleRun t = run_brindle(folder, p, Core::Translating);
        if (i.out != t.out) throw std::runtime_error(p + ": the cores print different output");
        const double ti = i.seconds - empty[0], tt = t.seconds - empty[1];
        std::printf("%-18s %11.1f ms %11.1f ms %9.2f\n", p.c_str(), ti * 1e3, tt * 1e3, ti / tt);
        std::fflush(stdout);
    }
    std::printf("start-up and end, subtracted: interpreter %.1f ms, translating %.1f ms\n", empty[0] * 1e3,
                empty[1] * 1e3);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace

int main(int argc, char** argv) {
    bool with_peer = true, with_programs = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-peer") == 0)
            with_peer = false;
        else if (std::strcmp(argv[i], "--no-programs") == 0)
            with_programs = false;
        else {
            std::fprintf(stderr, "usage: cpu-bench [--no-peer] [--no-programs]\n");
            return 2;
        }
    }
    try {
        for (Core core : {Core::Interpreter, Core::Translating}) bare_sieve(core);
        for (Core core : {Core::Interpreter, Core::Translating}) host_call_round_trip(core);
        if (with_programs) {
            workloads(with_peer);
            brindle_programs();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cpu-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
