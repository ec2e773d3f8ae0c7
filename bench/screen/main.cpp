// screen-bench: the line and raster procedures in a whole run-time system
// (host::Runtime over a 640 KiB PC, the store in a scratch folder), each
// call made by a small 8086 loop as compiled code makes it: the operands
// pushed, the linkage area reserved, a far call into the stub, the block
// removed again.
//
//   line vga        lines of 640 pixels in BIOS mode 10h (one BIOS pixel
//                   service a pixel), pixels a second
//   line hercules   the same on the Hercules page (the card's pixel routine)
//   rasterop        a full 640 x 350 plane (80 x 350 = 28000 bytes) a call,
//                   destination bytes a second: an object into a plane, one
//                   plane into another, one object into another
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "display/image.h"
#include "host/runtime.h"
#include "support/scratch_runtime.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kStackTop = 0x3FF0;  // the PID register
constexpr uint16_t kSp = 0x3000;        // SP when the loop starts
constexpr uint16_t kSlots = 0x3800;     // the images' PIDs, below the PID register
constexpr uint16_t kCode = 0x0100;      // the loop, in the stack's block

using Adapter = platform::video::Adapter;

class Bench {
public:
    Bench(const fs::path& folder, Adapter adapter)
        : scratch_(folder, "screen-bench", 0x0400, kSp, true, adapter) {
        rt().control().lifecycle.initialise({kStackTop, stack()}, {0x0000, stack()});
        rt().machine().cpu().set(platform::cpu::DS, stack());
    }
    ~Bench() { rt().control().lifecycle.terminate(); }

    host::Runtime& rt() { return *scratch_.rt; }
    uint16_t stack() const { return scratch_.stack; }
    platform::Memory& mem() { return rt().machine().memory(); }
    uint16_t slot(int i) const { return uint16_t(kSlots + 16 * i); }

    // Runs `calls` calls of the procedure: `pushes` (the loop's code that
    // pushes the operands), a linkage area, the far call, `block` bytes
    // removed. Returns the seconds taken.
    double run(const char* name, const std::vector<uint8_t>& pushes, uint8_t block, uint16_t calls) {
        std::vector<uint8_t> code = pushes;
        const platform::FarPtr e = rt().procedures().entry(name);
        const uint8_t tail[] = {0x83, 0xEC, 0x0A,  // SUB SP, 10
                                0x9A, uint8_t(e.off), uint8_t(e.off >> 8), uint8_t(e.seg), uint8_t(e.seg >> 8),
                                0x83, 0xC4, uint8_t(block + 10)};  // ADD SP, block + 10
        code.insert(code.end(), std::begin(tail), std::end(tail));
        code.push_back(0xE2);  // LOOP back to the start
        code.push_back(uint8_t(-int(code.size() + 1)));
        code.push_back(0xF4);  // HLT
        for (size_t i = 0; i < code.size(); ++i) mem().write8(stack(), uint16_t(kCode + i), code[i]);
        auto& cpu = rt().machine().cpu();
        cpu.set(platform::cpu::CS, stack());
        cpu.set_ip(kCode);
        cpu.set(platform::cpu::SP, kSp);
        cpu.set(platform::cpu::CX, calls);
        const auto t0 = std::chrono::steady_clock::now();
        rt().machine().run();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }

    // An image object in slot i: its descriptor, the bitmap in slot
    // `bitmap_slot` (or none for an image on screen).
    void image(int i, int bitmap_slot, bool on_screen, int32_t plane) {
        using namespace display::image_layout;
        objects::Heap& heap = rt().heap();
        heap.newobject(kDescriptorSize, true, platform::linear(stack(), slot(i)));
        uint8_t d[kDescriptorSize] = {};
        if (bitmap_slot >= 0) mem().read_block(platform::linear(stack(), slot(bitmap_slot)), d + kBitmap, 16);
        auto field = [&](uint16_t at, int32_t v) { base::put_le(d + at, uint32_t(v), 4); };
        field(kOnScreen, on_screen ? 1 : 0);
        field(kRowSize, 80);
        field(kWidth, 640);
        field(kHeight, 350);
        field(kPlane, plane);
        heap.write_host(store::Pid::read(mem(), platform::linear(stack(), slot(i))), 0, d, kDescriptorSize);
    }
    void bitmap(int i) {
        rt().heap().newobject(4 + 80 * 350, false, platform::linear(stack(), slot(i)));
    }

private:
    test_support::ScratchRuntime scratch_;
};

void push_immediate(std::vector<uint8_t>& code, uint16_t v) {
    // MOV AX, v; PUSH AX (byte by byte: GCC 12 misjudges an insert of a list here)
    for (uint8_t b : {uint8_t(0xB8), uint8_t(v), uint8_t(v >> 8), uint8_t(0x50)}) code.push_back(b);
}
void push_pid(std::vector<uint8_t>& code, uint16_t at) {
    for (int w = 7; w >= 0; --w) {
        const uint16_t a = uint16_t(at + 2 * w);
        code.insert(code.end(), {0xFF, 0x36, uint8_t(a), uint8_t(a >> 8)});  // PUSH [a]
    }
}

void lines(const fs::path& folder, Adapter adapter, const char* label) {
    Bench b(folder, adapter);
    b.rt().display().screen().ginit(0x10);
    std::vector<uint8_t> code;
    for (uint16_t v : {0, 0, 639, 347, 15}) push_immediate(code, v);  // x1 y1 x2 y2 colour
    const uint16_t calls = 2000;
    const double s = b.run("_line", code, 10, calls);
    const bool drawn = adapter == Adapter::Vga
                           ? b.rt().pc().bios().video().read_pixel(639, 347) == 15
                           : (b.mem().read8(0xB000, 0x7E8B) & 1) != 0;  // (639, 347)
    if (!drawn) std::printf("line %s: the line's end is not drawn\n", label);
    std::printf("line %-9s %12.0f pixels/s  (%u lines of 640 pixels)\n", label, calls * 640.0 / s, calls);
}

void rasterop(const fs::path& folder, const char* label, bool source_on_screen, bool destination_on_screen) {
    Bench b(folder, Adapter::Vga);
    b.rt().display().screen().ginit(0x10);
    b.bitmap(0);
    b.bitmap(1);
    // The source all ones: an odd number of exclusive ors leaves the
    // destination all ones too.
    const std::vector<uint8_t> ones(80 * 350, 0xFF);
    b.rt().heap().write_host(store::Pid::read(b.mem(), platform::linear(b.stack(), b.slot(0))), 4, ones.data(),
                             uint16_t(ones.size()));
    std::fill_n(b.rt().pc().bios().vga().plane(0), ones.size(), 0xFF);
    b.image(2, 0, source_on_screen, 0);
    b.image(3, 1, destination_on_screen, 1);
    std::vector<uint8_t> code;
    push_immediate(code, 2);  // exclusive or
    push_pid(code, b.slot(2));
    push_pid(code, b.slot(3));
    const uint16_t calls = 201;
    const double s = b.run("_rasterop", code, 34, calls);
    uint8_t last = 0;
    if (destination_on_screen)
        last = b.rt().pc().bios().vga().plane(1)[ones.size() - 1];
    else
        b.rt().heap().read_host(store::Pid::read(b.mem(), platform::linear(b.stack(), b.slot(1))),
                                uint16_t(4 + ones.size() - 1), &last, 1);
    if (last != 0xFF) std::printf("rasterop %s: the destination is not as it should be\n", label);
    std::printf("rasterop %-15s %12.0f bytes/s  (%u calls of 28000 bytes, %.1f us a call)\n", label,
                calls * 28000.0 / s, calls, s / calls * 1e6);
}

}  // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / ("brindle-screen-bench-" + std::to_string(getpid()));
    lines(folder, Adapter::Vga, "vga");
    lines(folder, Adapter::Hercules, "hercules");
    rasterop(folder, "object->plane", false, true);
    rasterop(folder, "plane->plane", true, true);
    rasterop(folder, "object->object", false, false);
    fs::remove_all(folder);
    return 0;
}
