// Small file reads and writes through the DOS: the C++ interface that the
// run-time system calls, and the same work through INT 21h from 8086 code.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/dos/dos.h"

namespace {

namespace fs = std::filesystem;
using platform::Machine;
using platform::dos::Dos;
using platform::dos::DosConfig;
using platform::dos::SeekOrigin;

constexpr uint32_t kFileSize = 1 << 20;
constexpr uint16_t kRecord = 40;

// A machine with a DOS on a scratch folder and a 1 MiB file open as handle 3.
struct Bench {
    fs::path dir = fs::temp_directory_path() / ("dos-bench-" + std::to_string(getpid()));
    std::unique_ptr<Machine> machine = std::make_unique<Machine>();
    std::unique_ptr<Dos> dos;
    uint16_t handle = 0;

    Bench() {
        fs::create_directories(dir);
        dos = std::make_unique<Dos>(*machine, DosConfig{dir.string(), 0xA000});
        dos->create_host_process({}, "BENCH");
        handle = dos->create("store.dat").value;
        std::vector<uint8_t> zeros(kFileSize, 0);
        for (uint32_t at = 0; at < kFileSize; at += 0x8000)
            dos->write(handle, std::span<const uint8_t>(zeros.data() + at, 0x8000));
    }
    ~Bench() {
        dos.reset();
        fs::remove_all(dir);
    }
};

void SeekAndRead(benchmark::State& state) {
    Bench b;
    std::mt19937 random(1);
    uint8_t record[kRecord];
    for (auto _ : state) {
        b.dos->seek(b.handle, int32_t(random() % (kFileSize - kRecord)), SeekOrigin::Start);
        benchmark::DoNotOptimize(b.dos->read(b.handle, record));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SeekAndRead);

void SeekAndWrite(benchmark::State& state) {
    Bench b;
    std::mt19937 random(2);
    uint8_t record[kRecord] = {1, 2, 3};
    for (auto _ : state) {
        b.dos->seek(b.handle, int32_t(random() % (kFileSize - kRecord)), SeekOrigin::Start);
        benchmark::DoNotOptimize(b.dos->write(b.handle, record));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SeekAndWrite);

void OpenAndClose(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        auto h = b.dos->open("STORE.DAT", 2);
        b.dos->close(h.value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(OpenAndClose);

// 8086 code: seek handle 3 to 0, read 40 bytes to DS:0200h, then a host
// call that stops the run; again from the start on the next run.
void Int21SeekAndRead(benchmark::State& state) {
    Bench b;
    const uint16_t seg = b.dos->allocate(0x1000).segment;
    const uint16_t stop = b.machine->host_calls().add("bench stop", [&] { b.machine->cpu().request_stop(); });
    const uint8_t code[] = {0xB8, 0x00, 0x42,  // mov ax,4200h
                            0xBB, 0x03, 0x00,  // mov bx,3
                            0x31, 0xC9,        // xor cx,cx
                            0x31, 0xD2,        // xor dx,dx
                            0xCD, 0x21,        // int 21h
                            0xB4, 0x3F,        // mov ah,3Fh
                            0xB9, kRecord, 0x00,  // mov cx,40
                            0xBA, 0x00, 0x02,  // mov dx,200h
                            0xCD, 0x21,        // int 21h
                            0xFE, 0x38, uint8_t(stop), uint8_t(stop >> 8)};
    b.machine->memory().write_block(platform::linear(seg, 0x100), code, sizeof code);
    auto& cpu = b.machine->cpu();
    cpu.set(platform::cpu::DS, seg);
    cpu.set(platform::cpu::SS, seg);
    cpu.set(platform::cpu::SP, 0xFFFE);
    for (auto _ : state) {
        cpu.set(platform::cpu::CS, seg);
        cpu.set_ip(0x100);
        b.machine->run();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Int21SeekAndRead);

}  // namespace

BENCHMARK_MAIN();
