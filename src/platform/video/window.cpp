// The window and its thread. Everything SDL is done on that thread: it
// starts the video subsystem, opens the window, waits for events and for
// pictures, and draws. The PC's thread hands it pictures and takes the
// input it collects, both under one mutex, and never calls SDL: SDL wakes
// a waiting thread from another by sending an X event to its window over a
// second connection, which can reach the display after the window's thread
// has destroyed the window (an X error, which ends the process). So the
// window's thread waits for X events at most kWaitMs and then looks for a
// picture and for the stop.
#include "platform/video/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/video/cp437.h"
#include "platform/video/mouse_pointer.h"
#include "platform/video/render.h"
#include "platform/video/window_keys.h"

namespace platform::video {
namespace {

// The next code point of a UTF-8 string (0 at its end); bad bytes are skipped.
char32_t next_code_point(const char*& p) {
    while (*p) {
        const auto b = static_cast<unsigned char>(*p++);
        if (b < 0x80) return b;
        int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        if (more < 0) continue;
        char32_t c = b & (0x3F >> more);
        for (; more > 0 && (static_cast<unsigned char>(*p) & 0xC0) == 0x80; --more) c = (c << 6) | (*p++ & 0x3F);
        if (more == 0) return c;
    }
    return 0;
}

bool same_screen(const ScreenView& a, const ScreenView& b) {
    if (a.graphics != b.graphics || !(a.mouse == b.mouse)) return false;
    return a.graphics ? a.picture == b.picture : a.text == b.text;
}

// What the window's thread keeps between events: the picture it shows, at
// which factor, and the mouse buttons held.
struct Presenter {
    SDL_Window* window = nullptr;
    Image current;
    int factor = 1;
    uint16_t buttons = 0;
    bool cursor_hidden = false;

    // The desktop's usable area, less the window's frame where there is one.
    SDL_Rect usable_area() const {
        SDL_Rect area{0, 0, 640, 480};
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
        if (SDL_GetDisplayUsableBounds(display, &area) != 0) return area;
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0)
            area.x += left, area.y += top, area.w -= left + right, area.h -= top + bottom;
        return area;
    }

    void draw() {
        const int w = current.width, h = current.height;
        if (w <= 0 || h <= 0) return;
        // The largest whole factor at which the picture fits the desktop.
        const SDL_Rect area = usable_area();
        factor = std::max(1, std::min(area.w / w, area.h / h));
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        if (ww != w * factor || wh != h * factor) {  // a new size, in the middle of the desktop again
            SDL_SetWindowSize(window, w * factor, h * factor);
            SDL_SetWindowPosition(window, area.x + std::max(0, (area.w - w * factor) / 2),
                                  area.y + std::max(0, (area.h - h * factor) / 2));
            // The X11 driver loses the move when the new surface is made
            // before the server's answers to it are taken.
            SDL_PumpEvents();
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return;
        // Four-byte pixels are written in place; other formats through a
        // surface of 32-bit pixels that SDL converts.
        SDL_Surface* target = surface;
        if (surface->format->BytesPerPixel != 4)
            target = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (!target) return;
        const SDL_PixelFormat* f = target->format;
        auto pixel = [f](const Rgb8& c) {
            return uint32_t(c.r >> f->Rloss) << f->Rshift | uint32_t(c.g >> f->Gloss) << f->Gshift |
                   uint32_t(c.b >> f->Bloss) << f->Bshift | f->Amask;
        };
        const int out_w = std::min(target->w, w * factor), out_h = std::min(target->h, h * factor);
        std::vector<uint32_t> line(size_t(w) * size_t(factor));
        if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
        for (int y = 0; y < h && y * factor < out_h; ++y) {
            const Rgb8* in = current.row(y);
            for (int x = 0; x < w; ++x) std::fill_n(line.begin() + x * factor, factor, pixel(in[x]));
            for (int k = 0; k < factor && y * factor + k < out_h; ++k)
                std::memcpy(static_cast<uint8_t*>(target->pixels) + size_t(y * factor + k) * size_t(target->pitch),
                            line.data(), size_t(out_w) * 4);
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        if (target != surface) {
            SDL_BlitSurface(target, nullptr, surface, nullptr);
            SDL_FreeSurface(target);
        }
        SDL_UpdateWindowSurface(window);
    }

    // A window position as a pixel of the picture.
    WindowInput pointer(int wx, int wy) const {
        WindowInput in;
        in.kind = WindowInput::Kind::Pointer;
        in.width = current.width, in.height = current.height;
        in.x = std::clamp(wx / factor, 0, std::max(0, current.width - 1));
        in.y = std::clamp(wy / factor, 0, std::max(0, current.height - 1));
        in.buttons = buttons;
        return in;
    }
};

// How long the window's thread waits for events before it looks for a
// picture to draw and whether it is to stop: a picture is drawn at most
// this much later than it is handed over (they come every 15 ms at most).
constexpr int kWaitMs = 10;

uint16_t button_bit(uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

}  // namespace

std::unique_ptr<Window> Window::open(std::string& error) {
    std::unique_ptr<Window> w(new Window);
    w->thread_ = std::thread([p = w.get()] { p->run(); });
    std::unique_lock lock(w->mutex_);
    w->changed_.wait(lock, [&] { return w->started_; });
    if (w->start_error_.empty()) return w;
    error = w->start_error_;
    lock.unlock();
    w->thread_.join();
    return nullptr;
}

Window::~Window() {
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
}

void Window::push_input(const WindowInput& in) {
    std::lock_guard lock(mutex_);
    input_.push_back(in);
    input_waiting_ = true;
    changed_.notify_all();
}

std::vector<WindowInput> Window::take_input(int wait_ms) {
    std::unique_lock lock(mutex_);
    if (input_.empty() && wait_ms > 0)
        changed_.wait_for(lock, std::chrono::milliseconds(wait_ms), [&] { return !input_.empty(); });
    // Up to the first change of the buttons: the rest waits for the next
    // call, so a click whose press and release came together is seen down.
    size_t n = 0;
    while (n < input_.size()) {
        const WindowInput& in = input_[n++];
        if (in.kind == WindowInput::Kind::Pointer && in.buttons != buttons_taken_) {
            buttons_taken_ = in.buttons;
            break;
        }
    }
    std::vector<WindowInput> out(input_.begin(), input_.begin() + long(n));
    input_.erase(input_.begin(), input_.begin() + long(n));
    input_waiting_ = !input_.empty();
    return out;
}

void Window::show(const ScreenView& view) {
    if (last_ && same_screen(*last_, view)) return;
    Image frame;
    if (view.graphics) {
        frame = view.picture;
        draw_mouse_pointer(frame, view.mouse);
    } else {
        TextScreen text = view.text;
        draw_mouse_pointer(text, view.mouse);
        frame = render_text(text);
        draw_text_cursor(frame, text);
    }
    last_ = view;
    {
        std::lock_guard lock(mutex_);
        waiting_ = std::move(frame);
        ++handed_;
        hide_desktop_cursor_ = view.mouse.shown;
    }
}

uint64_t Window::handed() const {
    std::lock_guard lock(mutex_);
    return handed_;
}

uint64_t Window::drawn() const {
    std::lock_guard lock(mutex_);
    return drawn_;
}

std::chrono::nanoseconds Window::drawing_time() const {
    std::lock_guard lock(mutex_);
    return drawing_;
}

bool Window::wait_drawn(int timeout_ms) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return drawn_ >= handed_; });
}

void Window::run() {
    auto started = [this](const std::string& error) {
        std::lock_guard lock(mutex_);
        started_ = true;
        start_error_ = error;
        changed_.notify_all();
    };
    // Ctrl-C in the terminal stays the terminal's; the X11 driver unless
    // SDL_VIDEODRIVER names another (SDL would otherwise fall back to an
    // off-screen driver that shows nothing); the window's pixels go to the
    // display as they are, not through an OpenGL renderer (which would
    // start a software rasteriser and its threads for a plain copy).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        started(SDL_GetError());
        return;
    }
    Presenter p;
    p.window = SDL_CreateWindow("brindle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 400, 0);
    if (!p.window) {
        started(SDL_GetError());
        SDL_Quit();
        return;
    }
    started("");

    while (!stop_) {
        SDL_Event e;
        bool redraw = false;
        for (bool any = SDL_WaitEventTimeout(&e, kWaitMs); any; any = SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: push_input({WindowInput::Kind::Closed}); break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        redraw = true;
                    break;
                case SDL_KEYDOWN: {
                    const SDL_Keycode key = e.key.keysym.sym;
                    const uint16_t mod = e.key.keysym.mod;
                    if (interrupts(key, mod)) {
                        push_input({WindowInput::Kind::Interrupt});
                        break;
                    }
                    const PcKey k = pc_key(key, mod);
                    if (k.scan || k.character) {
                        WindowInput in;
                        in.scan = k.scan, in.character = k.character, in.alt = k.alt;
                        push_input(in);
                    }
                    break;
                }
                case SDL_TEXTINPUT: {
                    // Text typed with Ctrl or the left Alt came as a key already (the right
                    // Alt is AltGr on many layouts and types text).
                    if (SDL_GetModState() & (KMOD_CTRL | KMOD_LALT)) break;
                    const char* text = e.text.text;
                    for (char32_t c; (c = next_code_point(text)) != 0;) {
                        WindowInput in;
                        in.character = unicode_to_cp437(c);
                        if (in.character) push_input(in);
                    }
                    break;
                }
                case SDL_MOUSEMOTION: push_input(p.pointer(e.motion.x, e.motion.y)); break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    const uint16_t bit = button_bit(e.button.button);
                    p.buttons = e.type == SDL_MOUSEBUTTONDOWN ? uint16_t(p.buttons | bit) : uint16_t(p.buttons & ~bit);
                    push_input(p.pointer(e.button.x, e.button.y));
                    break;
                }
                default: break;
            }
        }
        std::optional<Image> frame;
        uint64_t number = 0;
        bool hide = false;
        {
            std::lock_guard lock(mutex_);
            frame.swap(waiting_);
            number = handed_;
            hide = hide_desktop_cursor_;
        }
        if (hide != p.cursor_hidden) {
            SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
            p.cursor_hidden = hide;
        }
        if (frame) p.current = std::move(*frame);
        const auto started = std::chrono::steady_clock::now();
        if (frame || redraw) p.draw();
        if (frame) {
            scale_ = p.factor;
            std::lock_guard lock(mutex_);
            drawn_ = std::max(drawn_, number);
            drawing_ += std::chrono::steady_clock::now() - started;
            changed_.notify_all();
        }
    }
    SDL_DestroyWindow(p.window);
    SDL_Quit();
}

}  // namespace platform::video
