// Costs of the display path: console text (teletype into text memory and the
// plain stream to /dev/null), BIOS pixel writes in mode 10h, rendering a
// mode 10h picture, and painting a changed text screen for the terminal.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/bios/bios.h"
#include "platform/video/render.h"
#include "platform/video/terminal_painter.h"

namespace {

using namespace platform;

bios::BiosSettings null_settings(int fd) {
    bios::BiosSettings s;
    s.adapter = video::Adapter::Vga;
    s.in_fd = -1;
    s.out_fd = fd;
    s.err_fd = fd;
    return s;
}

void ConsoleLines(benchmark::State& state) {
    const int fd = open("/dev/null", O_WRONLY);
    Machine machine;
    bios::Bios bios(machine, null_settings(fd));
    bios.install();
    const std::string line = "a line of console output, as a program writes it\r\n";
    for (auto _ : state)
        bios.console_output().write(1, reinterpret_cast<const uint8_t*>(line.data()), line.size());
    state.SetBytesProcessed(int64_t(state.iterations() * line.size()));
    close(fd);
}
BENCHMARK(ConsoleLines);

void Mode10hPixels(benchmark::State& state) {
    Machine machine;
    bios::Bios bios(machine, null_settings(-1));
    bios.install();
    bios.video().set_mode(0x10);
    uint16_t x = 0, y = 0;
    for (auto _ : state) {
        bios.video().write_pixel(x, y, uint8_t(x & 15));
        if (++x == 640) x = 0, y = uint16_t((y + 1) % 350);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Mode10hPixels);

void RenderMode10h(benchmark::State& state) {
    Machine machine;
    bios::Bios bios(machine, null_settings(-1));
    bios.install();
    bios.video().set_mode(0x10);
    for (auto _ : state) benchmark::DoNotOptimize(video::render_graphics(machine.memory(), bios.vga(), bios.video().mode(), 0));
}
BENCHMARK(RenderMode10h);

void PaintChangedScreen(benchmark::State& state) {
    video::TextScreen a;
    a.cells.assign(80 * 25, 0x1F20);
    video::TextScreen b = a;
    for (int i = 0; i < 80 * 25; i += 7) b.cells[size_t(i)] = uint16_t(0x4E00 | ('A' + i % 26));
    for (auto _ : state) benchmark::DoNotOptimize(video::paint(&a, b));
}
BENCHMARK(PaintChangedScreen);

}  // namespace

BENCHMARK_MAIN();
