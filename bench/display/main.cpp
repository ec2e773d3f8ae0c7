// Costs of the display path: console text (teletype into text memory and the
// plain stream to /dev/null), BIOS pixel writes in mode 10h, rendering a
// mode 10h picture, painting a changed text screen for the terminal, and
// one full redraw of a 640x350 picture in each front end: half blocks and
// sixel into a pseudo-terminal, and the window (with a display; the
// window's thread draws, and the time is until the picture is on it).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/bios/bios.h"
#include "platform/video/area_scale.h"
#include "platform/video/front_end.h"
#include "platform/video/half_blocks.h"
#include "platform/video/render.h"
#include "platform/video/sixel.h"
#include "platform/video/terminal_painter.h"
#include "platform/video/window.h"
#include "pty_sink.h"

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
        bios.console_output().write(1, reinterpret_cast<const uint8_t*>(line.data()), line.size(), false);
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

// A 640x350 screen of four coloured quarters with lines across; `other`
// gives every pixel another colour, so a redraw between them is a full one.
video::ScreenView picture(bool other) {
    video::ScreenView v;
    v.graphics = true;
    v.picture = video::Image(640, 350);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            uint8_t c = uint8_t((y < 175 ? 4 : 1) + (x < 320 ? 0 : 1) + ((x + y) % 97 == 0 ? 8 : 0));
            if (other) c = uint8_t(c ^ 0x0F);
            v.picture.at(x, y) = video::ega16_rgb(c);
        }
    return v;
}

// The steps of a half-block redraw, and a sixel image of a busy picture.
void ScaleMode10hToHalfBlocks(benchmark::State& state) {
    const video::ScreenView v = picture(false);
    for (auto _ : state) benchmark::DoNotOptimize(video::scale_by_area(v.picture, 67, 50));
}
BENCHMARK(ScaleMode10hToHalfBlocks)->Unit(benchmark::kMicrosecond);

void PaintHalfBlocks(benchmark::State& state) {
    const video::Image a = video::scale_by_area(picture(false).picture, 67, 50);
    const video::Image b = video::scale_by_area(picture(true).picture, 67, 50);
    video::HalfBlockPainter painter;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(painter.paint((i ^= 1) ? a : b, {6, 0, 67, 25}));
}
BENCHMARK(PaintHalfBlocks)->Unit(benchmark::kMicrosecond);

void EncodeSixelOfLines(benchmark::State& state) {
    video::Image img(640, 350);
    uint32_t seed = 1;
    for (int line = 0; line < 2000; ++line) {  // short lines of all 16 colours all over the picture
        seed = seed * 1103515245 + 12345;
        const int x = int(seed >> 8) % 600, y = int(seed >> 20) % 340;
        for (int k = 0; k < 40; ++k) img.at(x + k, y + k / 4) = video::ega16_rgb(uint8_t(line));
    }
    size_t bytes = 0;
    for (auto _ : state) bytes = video::encode_sixel(img, 0, 350).size();
    state.SetLabel(std::to_string(bytes / 1024) + " KiB an image");
}
BENCHMARK(EncodeSixelOfLines)->Unit(benchmark::kMicrosecond);

void FullRedrawHalfBlocks(benchmark::State& state) {
    PtySink terminal(int(state.range(0)), int(state.range(1)));
    video::FrontEnd fe(true, terminal.fd(), terminal.fd(), -1, video::TerminalGraphics::HalfBlocks);
    fe.enter_screen();
    const video::ScreenView pictures[2] = {picture(false), picture(true)};
    int i = 0;
    for (auto _ : state) fe.show(pictures[i ^= 1]);
    state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)) + " cells");
}
BENCHMARK(FullRedrawHalfBlocks)->Args({80, 25})->Args({200, 60})->Unit(benchmark::kMicrosecond);

void FullRedrawSixel(benchmark::State& state) {
    PtySink terminal(80, 25, 800, 500);
    video::FrontEnd fe(true, terminal.fd(), terminal.fd(), -1, video::TerminalGraphics::Sixel);
    fe.enter_screen();
    const video::ScreenView pictures[2] = {picture(false), picture(true)};
    int i = 0;
    for (auto _ : state) fe.show(pictures[i ^= 1]);
}
BENCHMARK(FullRedrawSixel)->Unit(benchmark::kMicrosecond);

// The window: until the picture is drawn on it (its thread takes it within
// 10 ms, scales it and sends it to the display), or only the PC's own part,
// handing it over; the label gives the window's thread's time a picture.
void FullRedrawWindow(benchmark::State& state) {
    const bool until_drawn = state.range(0) != 0;
    std::string error;
    std::unique_ptr<video::Window> window = video::Window::open(error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    const video::ScreenView pictures[2] = {picture(false), picture(true)};
    int i = 0;
    for (auto _ : state) {
        window->show(pictures[i ^= 1]);
        if (until_drawn) window->wait_drawn(1000);
    }
    if (!until_drawn) {
        state.SetLabel("handed over");
        return;
    }
    // Every picture was drawn here, one after the other.
    const double drawing_ms = std::chrono::duration<double, std::milli>(window->drawing_time()).count();
    char label[96];
    std::snprintf(label, sizeof label, "until drawn, factor %d, %.2f ms a picture on the window's thread",
                  window->scale(), drawing_ms / double(std::max<uint64_t>(1, window->drawn())));
    state.SetLabel(label);
}
BENCHMARK(FullRedrawWindow)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
