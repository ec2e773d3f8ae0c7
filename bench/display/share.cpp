// display-share: the share of a drawing program's run time that each front
// end takes. The program (lines.asm) draws 10 000 lines into the mode 10h
// planes on a bare PC (BIOS, no DOS); it runs with the plain stream (no
// picture), with half blocks and with sixel images into a pseudo-terminal,
// and in a window where there is a display. Each run is timed whole; the
// front end's share is (its time - the plain stream's) / its time, from
// the median of several runs, taken in turns so that a busy machine slows
// them alike. Beside the wall-clock time, the CPU time of the PC's own
// thread: the window's thread, the terminal's reader and the display
// server run beside it on other cores.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/bios/bios.h"
#include "pty_sink.h"

namespace {

using namespace platform;

enum class Shown { Stream, HalfBlocks, Sixel, Window };

std::vector<char> lines_program() {
    std::ifstream in(std::string(DISPLAY_BENCH_PROGRAMS) + "/lines.com", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Times {
    double wall = 0, cpu = 0;  // seconds
};

double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One run of the program, and what the front end sent.
Times run_once(Shown shown, const std::vector<char>& code, std::string& note) {
    PtySink terminal(80, 25, 800, 500);  // 10x20-pixel cells: the picture fits as sixel
    const int null = open("/dev/null", O_WRONLY);
    bios::BiosSettings s;
    s.in_fd = -1;
    s.out_fd = s.err_fd = shown == Shown::Stream || shown == Shown::Window ? null : terminal.fd();
    s.terminal = shown == Shown::HalfBlocks || shown == Shown::Sixel;
    s.terminal_graphics = shown == Shown::Sixel ? video::TerminalGraphics::Sixel : video::TerminalGraphics::HalfBlocks;
    s.display = shown == Shown::Window ? video::Display::Window : video::Display::Terminal;
    auto machine = std::make_unique<Machine>();
    auto bios = std::make_unique<bios::Bios>(*machine, s);
    bios->install();
    Memory& m = machine->memory();
    m.write_block(linear(0x1000, 0x100), code.data(), code.size());
    m.write8(0x0050, 0, 0xF4);  // INT 20h halts
    machine->set_vector(0x20, {0x0000, 0x0050});
    cpu::Cpu& c = machine->cpu();
    for (cpu::SegReg r : {cpu::CS, cpu::DS, cpu::ES, cpu::SS}) c.set(r, 0x1000);
    c.set(cpu::SP, 0xFFFE);
    c.set_ip(0x100);
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = thread_cpu_seconds();
    machine->run();
    bios->poll(true);  // the last picture, as before a key wait
    Times t;
    t.cpu = thread_cpu_seconds() - cpu_start;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (video::Window* w = bios->window())
        note = std::to_string(w->handed()) + " pictures handed to the window";
    else if (shown == Shown::Window)
        note = "no display: the window was not opened";
    bios.reset();
    if (shown == Shown::HalfBlocks || shown == Shown::Sixel)
        note = std::to_string(terminal.bytes() / 1024) + " KiB to the terminal";
    close(null);
    return t;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::vector<char> code = lines_program();
    if (code.empty()) {
        std::fprintf(stderr, "display-share: lines.com not found in %s\n", DISPLAY_BENCH_PROGRAMS);
        return 1;
    }
    const struct {
        Shown shown;
        const char* name;
    } front_ends[] = {{Shown::Stream, "no picture"}, {Shown::HalfBlocks, "half blocks"}, {Shown::Sixel, "sixel"},
                      {Shown::Window, "window"}};
    constexpr size_t kCount = sizeof front_ends / sizeof front_ends[0];
    std::vector<double> wall[kCount], cpu[kCount];
    std::string notes[kCount];
    for (int r = 0; r < runs; ++r)
        for (size_t i = 0; i < kCount; ++i) {
            const Times t = run_once(front_ends[i].shown, code, notes[i]);
            wall[i].push_back(t.wall);
            cpu[i].push_back(t.cpu);
        }
    std::printf("10 000 lines in mode 10h, median of %d runs; the front end's share of the run\n", runs);
    std::printf("%-12s %10s %8s %10s %8s\n", "", "wall", "share", "PC thread", "share");
    const double base_wall = median(wall[0]), base_cpu = median(cpu[0]);
    for (size_t i = 0; i < kCount; ++i) {
        const double w = median(wall[i]), c = median(cpu[i]);
        std::printf("%-12s %9.3fs %7.1f%% %9.3fs %7.1f%%  %s\n", front_ends[i].name, w, 100 * (w - base_wall) / w, c,
                    100 * (c - base_cpu) / c, notes[i].c_str());
    }
    return 0;
}
