// The BIOS: installation, the small interrupt services, and the console.
#include "platform/bios/bios.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/bios/clock.h"
#include "platform/host_signals.h"
#include "platform/video/font.h"
#include "platform/video/png.h"
#include "platform/video/render.h"

namespace platform::bios {
namespace {

// Pictures are drawn at most every 15 ms, and after one that took t not
// again before 19t has passed: however slow the front end or its
// terminal, drawing takes about a twentieth of the run at most (a sixel
// terminal gets fewer pictures a second, a fast window all of them).
// Before a key wait the screen is always drawn.
constexpr auto kShowInterval = std::chrono::milliseconds(15);
constexpr int kRunPerShow = 19;

uint8_t bcd(int v) { return uint8_t(((v / 10) << 4) | (v % 10)); }

// The flags word of the IRET frame that a handler stub returns through.
void set_return_flag(cpu::Cpu& cpu, uint16_t flag, bool on) {
    const uint16_t at = uint16_t(cpu.sp() + 4);
    uint16_t f = cpu.memory().read16(cpu.ss(), at);
    cpu.memory().write16(cpu.ss(), at, on ? uint16_t(f | flag) : uint16_t(f & ~flag));
}

// The window when the settings ask for one and there is a display to open
// it on; otherwise the terminal shows the screen, and one line says why.
std::unique_ptr<video::Window> open_window(const BiosSettings& s) {
    if (s.display != video::Display::Window) return nullptr;
    std::string error;
    std::unique_ptr<video::Window> window = video::Window::open(error);
    if (!window && s.err_fd >= 0) {
        const std::string line = "brindle: no window (" + error + "), the screen is shown in the terminal\n";
        (void)!::write(s.err_fd, line.data(), line.size());
    }
    return window;
}

}  // namespace

// With a window the keyboard is the window's and console text goes out as
// a plain stream, as without a terminal.
Bios::Bios(Machine& machine, BiosSettings settings)
    : machine_(machine),
      settings_(std::move(settings)),
      window_(open_window(settings_)),
      video_(machine.memory(), settings_.adapter, settings_.adapter == video::Adapter::Vga ? &vga_ : nullptr,
             &hercules_),
      console_ops_(video_),
      mouse_(settings_.mouse),
      keyboard_(window_ ? -1 : settings_.in_fd,
                !window_ && settings_.terminal && settings_.in_fd >= 0 && isatty(settings_.in_fd)),
      timer_(machine, [this] { update_ticks(); }),
      front_end_(!window_ && settings_.terminal, settings_.out_fd, settings_.err_fd, settings_.in_fd,
                 settings_.terminal_graphics, settings_.host_line_ends) {
    keyboard_.set_mouse(&mouse_);
    keyboard_.before_wait = [this] { poll(true); };
    if (window_) keyboard_.other_source = [this](int wait_ms) { take_window_input(wait_ms); };
    // Keys typed while the front end asked the terminal something.
    front_end_.other_input = [this](const uint8_t* bytes, size_t n) { keyboard_.feed(bytes, n); };
    // Mouse reports are asked of the terminal only when it is also the input.
    mouse_.on_reset = [this] {
        if (keyboard_.terminal()) front_end_.mouse_reports(true);
    };
}

// A PC that is simply dropped (the run-time system's host) still leaves its
// snapshot and a restored terminal.
Bios::~Bios() {
    machine_.set_periodic(nullptr);
    std::string error;
    if (!finish(&error))
        std::fprintf(stderr, "screenshot %s not written: %s\n", settings_.screenshot.c_str(), error.c_str());
}

void Bios::install() {
    Memory& m = machine_.memory();
    if (settings_.adapter == video::Adapter::Vga) {
        vga_.attach(m, machine_.ports());
    } else {
        hercules_.attach(machine_.ports());
        // Images on screen lie in EGA/VGA bit planes; this PC keeps four
        // behind the A000h window with their plane registers, shown by no
        // display.
        vga_.attach_planes(m, machine_.ports());
    }

    DataArea& d = data();
    d.set_word(bda::kEquipment, uint16_t((settings_.adapter == video::Adapter::Vga ? kEquipVideoColor80 : kEquipVideoMono) |
                                         (settings_.mouse ? kEquipMouse : 0)));
    d.set_word(bda::kMemoryKb, settings_.memory_kb);
    d.set_word(bda::kKeyBufferHead, bda::kKeyBuffer);
    d.set_word(bda::kKeyBufferTail, bda::kKeyBuffer);

    m.write_block(linear(kBiosSegment, kFontOffset), video::kFont8x8.data(), video::kFont8x8.size());
    machine_.set_vector(0x43, {kFontOffset, kBiosSegment});  // the graphics characters' font

    auto handler = [&](uint8_t vector, uint16_t off, const char* name, HostRoutine routine) {
        machine_.add_stub(kBiosSegment, off, name, std::move(routine), StubReturn::Interrupt);
        machine_.set_vector(vector, {off, kBiosSegment});
    };
    cpu::Cpu& cpu = machine_.cpu();
    handler(0x10, entry::kVideo, "BIOS video", [this] { video_interrupt(); });
    handler(0x11, entry::kEquipment, "BIOS equipment", [this, &cpu] { cpu.set(cpu::AX, data().word(bda::kEquipment)); });
    handler(0x12, entry::kMemorySize, "BIOS memory size", [this, &cpu] { cpu.set(cpu::AX, data().word(bda::kMemoryKb)); });
    handler(0x16, entry::kKeyboard, "BIOS keyboard", [this, &cpu] {
        poll();
        keyboard_.interrupt(cpu);
    });
    handler(0x1A, entry::kClock, "BIOS clock", [this, &cpu] {
        switch (cpu.ah()) {
            case 0x00: {
                const uint32_t t = update_ticks();
                cpu.set(cpu::CX, uint16_t(t >> 16));
                cpu.set(cpu::DX, uint16_t(t));
                cpu.set(cpu::AL, data().byte(bda::kMidnight));
                data().set_byte(bda::kMidnight, 0);
                break;
            }
            case 0x01: {
                const uint32_t want = (uint32_t(cpu.cx()) << 16 | cpu.dx()) % kTicksPerDay;
                tick_offset_ = int32_t(want) - int32_t(ticks_since_midnight());
                data().set_dword(bda::kTicks, want);
                data().set_byte(bda::kMidnight, 0);
                break;
            }
            case 0x02:
            case 0x04: {  // the real-time clock, in BCD, from the host's local time
                const time_t now = std::time(nullptr);
                tm t{};
                localtime_r(&now, &t);
                if (cpu.ah() == 0x02) {
                    cpu.set(cpu::CH, bcd(t.tm_hour)), cpu.set(cpu::CL, bcd(t.tm_min));
                    cpu.set(cpu::DH, bcd(t.tm_sec)), cpu.set(cpu::DL, 0);
                } else {
                    const int year = t.tm_year + 1900;
                    cpu.set(cpu::CH, bcd(year / 100)), cpu.set(cpu::CL, bcd(year % 100));
                    cpu.set(cpu::DH, bcd(t.tm_mon + 1)), cpu.set(cpu::DL, bcd(t.tm_mday));
                }
                set_return_flag(cpu, cpu::CF, false);
                break;
            }
            default: break;
        }
    });
    handler(0x33, entry::kMouse, "mouse driver", [this, &cpu] {
        // The terminal's mouse reports arrive with the keyboard input: take
        // what is there without waiting, so a program polling the mouse sees them.
        if (keyboard_.terminal()) keyboard_.key_ready();
        poll();  // the window's mouse moves, and the screen shows the cursor where it is
        mouse_.interrupt(cpu);
    });

    const FarPtr idle{entry::kIdle, kBiosSegment};
    timer_.install(kBiosSegment, entry::kTimer, idle);
    machine_.set_vector(0x1B, idle);  // Ctrl-Break: nothing to do
    for (unsigned n = 0; n <= 0xFF; ++n)
        if (machine_.vector(uint8_t(n)) == FarPtr{0, 0}) machine_.set_vector(uint8_t(n), idle);

    machine_.set_periodic([this] {
        poll();
        timer_.between_slices();
    });
    video_.power_on();
    console_ops_.start();
    after_mode_change();
    remember_screen();
    update_ticks();
    if (settings_.terminal) front_end_.raw_input();
}

uint32_t Bios::update_ticks(bool fresh) {
    // Refresh points read the host clock at most once a millisecond (a tick
    // is 55 ms); INT 1Ah always reads it.
    const auto now_steady = std::chrono::steady_clock::now();
    if (!fresh && clock_read_once_ && now_steady - last_clock_read_ < std::chrono::milliseconds(1))
        return data().dword(bda::kTicks);
    last_clock_read_ = now_steady;
    clock_read_once_ = true;
    const int64_t now = (int64_t(ticks_since_midnight()) + tick_offset_ + kTicksPerDay) % kTicksPerDay;
    const uint32_t t = uint32_t(now);
    if (t < data().dword(bda::kTicks)) data().set_byte(bda::kMidnight, 1);
    data().set_dword(bda::kTicks, t);
    return t;
}

void Bios::after_mode_change() {
    const video::ModeInfo& m = video_.mode();
    last_mode_ = m.number;
    const bool text = m.kind == video::ModeKind::Text;
    mouse_.set_screen(text ? m.columns * 8 : m.width, text ? m.rows * 8 : m.height, 80, 25);
}

uint16_t Bios::cursor_word() {
    const uint8_t page = data().active_page();
    return uint16_t(data().cursor_column(page) | (data().cursor_row(page) << 8));
}

void Bios::remember_screen() {
    video_.copy_text_page(shadow_);
    shadow_cursor_ = cursor_word();
    shadow_page_ = data().active_page();
}

bool Bios::changed_behind_the_console() {
    if (video_.mode().number != last_mode_) {
        after_mode_change();
        return true;
    }
    video_.copy_text_page(scratch_);
    return scratch_ != shadow_ || cursor_word() != shadow_cursor_ || data().active_page() != shadow_page_;
}

void Bios::screen_used() {
    if (!front_end_.screen_active()) {
        front_end_.enter_screen();
        poll(true);
    }
}

void Bios::video_interrupt() {
    cpu::Cpu& cpu = machine_.cpu();
    if (cpu.ah() == 0x0E) {  // teletype: the console's own path
        const uint8_t ch = cpu.al();
        console_write(1, &ch, 1, cpu.get(cpu::BL), false);
        return;
    }
    const bool changes_screen = video_.interrupt(cpu);
    if (video_.mode().number != last_mode_) after_mode_change();
    if (changes_screen) {
        remember_screen();
        screen_used();
    }
    poll();
}

bool Bios::console_write(int handle, const uint8_t* bytes, size_t n, bool raw) {
    return console_write(handle, bytes, n, 0x07, raw);
}

bool Bios::console_write(int handle, const uint8_t* bytes, size_t n, uint8_t color, bool raw) {
    // What changed since the console last wrote (a cursor moved or cells
    // written by C++ callers of the video services) is screen use, and must
    // be seen before this text goes out as plain bytes.
    poll();
    for (size_t i = 0; i < n; ++i) video_.teletype(bytes[i], color);
    const bool taken = front_end_.plain(handle, bytes, n, raw);
    if (front_end_.terminal()) remember_screen();
    poll();
    return taken;
}

video::ScreenView Bios::screen_view() {
    video::ScreenView v = video_.view();
    if (!mouse_.visible()) return v;
    v.mouse.shown = true;
    if (!v.graphics) {  // text: 8 x 8 driver units a cell
        v.mouse.x = mouse_.x() / 8, v.mouse.y = mouse_.y() / 8;
    } else {
        v.mouse.x = mouse_.x() * v.picture.width / std::max(1, mouse_.screen_width());
        v.mouse.y = mouse_.y() * v.picture.height / std::max(1, mouse_.screen_height());
    }
    return v;
}

void Bios::take_window_input(int wait_ms) {
    if (!window_) return;
    bool closed = false, interrupt = false, pointer = false;
    for (const video::WindowInput& in : window_->take_input(wait_ms)) {
        switch (in.kind) {
            case video::WindowInput::Kind::Key: {
                const uint8_t scan = in.scan ? in.scan : scan_code_for(in.character);
                keyboard_.push_key(in.alt ? uint16_t(scan << 8) : uint16_t(scan << 8 | in.character));
                break;
            }
            case video::WindowInput::Kind::Pointer:
                mouse_.move_within(in.x, in.y, in.width, in.height);
                mouse_.set_buttons(in.buttons);
                pointer = true;
                break;
            case video::WindowInput::Kind::Interrupt: interrupt = true; break;
            case video::WindowInput::Kind::Closed: closed = true; break;
        }
    }
    if (closed) {
        window_.reset();
        keyboard_.end_of_input();
    } else if (pointer && mouse_.visible()) {
        window_->show(screen_view());  // the cursor follows the mouse while the program waits
    }
    if (closed || interrupt) request_interrupt();
}

void Bios::request_interrupt() {
    if (interrupting_ || !on_interrupt) return;
    interrupting_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{interrupting_};
    on_interrupt();
}

bool Bios::show_due(bool force) {
    const auto now = std::chrono::steady_clock::now();
    if (!force && now < next_show_) return false;
    show_started_ = now;
    return true;
}

void Bios::shown() {
    const auto end = std::chrono::steady_clock::now();
    next_show_ = std::max(show_started_ + kShowInterval, end + kRunPerShow * (end - show_started_));
}

void Bios::poll(bool force) {
    // A stop signal noted since the last refresh point is handed on here,
    // at an instruction boundary or in a wait.
    if (host_signals::requested()) request_interrupt();
    update_ticks(false);
    if (window_) {
        if (window_->input_waiting()) take_window_input(0);
        if (!window_) return;  // closed just now
        if (video_.mode().number != last_mode_) after_mode_change();
        if (!show_due(force)) return;
        window_->show(screen_view());
        shown();
        return;
    }
    if (!front_end_.terminal()) {  // the plain stream shows no screen
        if (video_.mode().number != last_mode_) after_mode_change();
        return;
    }
    if (!front_end_.screen_active()) {
        // A program that changes the screen other than through the console
        // (writes into text memory, a mode set or cursor move by C++) uses it.
        if (!changed_behind_the_console()) return;
        remember_screen();
        front_end_.enter_screen();
        force = true;
    } else if (video_.mode().number != last_mode_) {
        after_mode_change();
    }
    if (front_end_.resized()) force = true;
    if (!show_due(force)) return;
    front_end_.show(screen_view());
    shown();
    const video::CellBox& box = front_end_.shown_box();
    mouse_.set_terminal_area(box.left, box.top, box.columns, box.rows);
}

bool Bios::finish(std::string* error) {
    if (finished_) return true;
    finished_ = true;
    bool ok = true;
    if (!settings_.screenshot.empty()) {
        const video::ScreenView v = video_.view();
        ok = video::write_png(settings_.screenshot, v.graphics ? v.picture : video::render_text(v.text), error);
    }
    front_end_.finish();
    window_.reset();
    return ok;
}

}  // namespace platform::bios
