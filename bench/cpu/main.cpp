// cpu-bench: millions of 8086 instructions per second on the sieve, and the
// cost of one host call round trip (far call into a stub, a host routine
// that does nothing, far return), in nanoseconds.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace {

using platform::Machine;
using namespace platform::cpu;
using Clock = std::chrono::steady_clock;

constexpr uint16_t kCode = 0x1000;
constexpr uint16_t kData = 0x2000;
constexpr uint16_t kStubSeg = 0x3000;
constexpr uint16_t kStack = 0x4000;

std::vector<uint8_t> read_program(const std::string& stem) {
    const std::string path = std::string(CPU_BENCH_PROGRAMS) + "/" + stem + ".bin";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void load(Machine& m, const std::vector<uint8_t>& program) {
    m.memory().write_block(platform::linear(kCode, 0), program.data(), program.size());
    m.cpu().set(CS, kCode);
    m.cpu().set(DS, kData);
    m.cpu().set(SS, kStack);
    m.cpu().set(SP, 0xFFFE);
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void sieve() {
    Machine m;
    load(m, read_program("sieve"));
    constexpr uint16_t kRounds = 2000;
    m.cpu().set(BP, kRounds);
    m.cpu().set_ip(0);
    const uint64_t before = m.cpu().instructions();
    const auto start = Clock::now();
    const StopReason why = m.run();
    const double elapsed = seconds_since(start);
    const uint64_t executed = m.cpu().instructions() - before;
    if (why != StopReason::Halted || m.cpu().dx() != 1899)
        throw std::runtime_error("the sieve went wrong: " + std::to_string(m.cpu().dx()) +
                                 " primes");
    std::printf("sieve: %.1f million instructions per second (%llu instructions, %.3f s)\n",
                double(executed) / elapsed / 1e6, static_cast<unsigned long long>(executed),
                elapsed);
}

double loop_seconds(Machine& m, uint16_t ip, uint16_t count) {
    m.cpu().set(CX, count);
    m.cpu().set_ip(ip);
    const auto start = Clock::now();
    m.run();
    return seconds_since(start);
}

void host_call_round_trip() {
    Machine m;
    load(m, read_program("host_call"));
    m.add_stub(kStubSeg, 0, "nothing", [] {}, platform::StubReturn::Far);
    constexpr int kPasses = 200;
    constexpr uint16_t kCount = 50000;
    double with_calls = 0, without = 0;
    for (int i = 0; i < kPasses; ++i) {
        with_calls += loop_seconds(m, 0x000, kCount);
        without += loop_seconds(m, 0x100, kCount);
    }
    const double n = double(kPasses) * kCount;
    std::printf("host call round trip: %.1f ns (loop of %.0f calls %.1f ns an iteration, "
                "empty loop %.1f ns)\n",
                (with_calls - without) / n * 1e9, n, with_calls / n * 1e9, without / n * 1e9);
}

}  // namespace

int main() {
    try {
        sieve();
        host_call_round_trip();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cpu-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
