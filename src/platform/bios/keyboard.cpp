// The keyboard and the parsing of terminal input.
#include "platform/bios/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/bios/mouse.h"

namespace platform::bios {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint16_t kCtrlAt = 0x0300;

// A key that reads as two characters through DOS: 0, then its scan code.
// A byte 00h of a byte stream is key 0000h and reads as the one byte it is.
bool two_byte_key(uint16_t k) { return (k & 0xFF) == 0 && (k >> 8) != 0; }

// Extended keys: the final byte of ESC [ x or ESC O x.
uint8_t letter_key(uint8_t c) {
    switch (c) {
        case 'A': return 0x48;  // up
        case 'B': return 0x50;  // down
        case 'C': return 0x4D;  // right
        case 'D': return 0x4B;  // left
        case 'H': return 0x47;  // home
        case 'F': return 0x4F;  // end
        case 'P': return 0x3B;  // F1
        case 'Q': return 0x3C;
        case 'R': return 0x3D;
        case 'S': return 0x3E;  // F4
        default: return 0;
    }
}

// Extended keys: ESC [ n ~.
uint8_t tilde_key(int n) {
    switch (n) {
        case 1: case 7: return 0x47;  // home
        case 2: return 0x52;          // insert
        case 3: return 0x53;          // delete
        case 4: case 8: return 0x4F;  // end
        case 5: return 0x49;          // page up
        case 6: return 0x51;          // page down
        case 15: return 0x3F;         // F5
        case 17: return 0x40;
        case 18: return 0x41;
        case 19: return 0x42;
        case 20: return 0x43;
        case 21: return 0x44;         // F10
        default: return 0;
    }
}

}  // namespace

uint8_t scan_code_for(uint8_t ch) {
    static const char* kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
    static constexpr uint8_t kFirst[] = {0x02, 0x10, 0x1E, 0x2B};
    static const char* kShifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
    switch (ch) {
        case 0x1B: return 0x01;
        case 0x08: return 0x0E;
        case 0x09: return 0x0F;
        case 0x0D: case 0x0A: return 0x1C;
        case ' ': return 0x39;
        default: break;
    }
    for (int r = 0; r < 4; ++r) {
        if (const char* p = std::strchr(kRows[r], ch); p && ch) return uint8_t(kFirst[r] + (p - kRows[r]));
        if (const char* p = std::strchr(kShifted[r], ch); p && ch) return uint8_t(kFirst[r] + (p - kShifted[r]));
    }
    if (ch >= 1 && ch <= 26) return scan_code_for(uint8_t('a' + ch - 1));  // control letters
    return 0;
}

void Keyboard::feed(const uint8_t* bytes, size_t n) {
    raw_.insert(raw_.end(), bytes, bytes + n);
    parse();
}

// True while the bytes at the front are the start of an escape sequence
// whose rest may still arrive.
bool Keyboard::waiting_for_more() const {
    if (!terminal_ || raw_.empty() || raw_.front() != kEsc || ended_) return false;
    if (raw_.size() == 1) return true;
    if (raw_[1] != '[' && raw_[1] != 'O') return false;
    for (size_t i = 2; i < raw_.size(); ++i) {
        const uint8_t c = raw_[i];
        if (!(std::isdigit(c) || c == ';' || c == '<')) return false;  // complete
    }
    return true;
}

void Keyboard::parse() {
    while (!raw_.empty()) {
        const uint8_t c = raw_.front();
        if (!terminal_ || c != kEsc) {
            raw_.pop_front();
            if (terminal_ && c == 0x00) {  // Ctrl-@ (Ctrl-2 on a PC): character 0, scan code 03h
                keys_.push_back(kCtrlAt);
                continue;
            }
            const uint8_t ch = (terminal_ && c == 0x7F) ? 0x08 : c;  // the terminal's backspace
            keys_.push_back(uint16_t(ch | (scan_code_for(ch) << 8)));
            continue;
        }
        if (waiting_for_more()) return;
        if (raw_.size() < 3 || (raw_[1] != '[' && raw_[1] != 'O')) {
            raw_.pop_front();  // a lone Escape key
            keys_.push_back(uint16_t(kEsc | (0x01 << 8)));
            continue;
        }
        // ESC [ params final
        size_t i = 2;
        std::string params;
        while (i < raw_.size() && (std::isdigit(raw_[i]) || raw_[i] == ';' || raw_[i] == '<')) params += char(raw_[i++]);
        const uint8_t final_byte = raw_[i];
        raw_.erase(raw_.begin(), raw_.begin() + long(i + 1));
        if (!params.empty() && params[0] == '<' && (final_byte == 'M' || final_byte == 'm')) {
            int b = 0, x = 0, y = 0;
            if (std::sscanf(params.c_str() + 1, "%d;%d;%d", &b, &x, &y) == 3 && mouse_)
                mouse_->terminal_report(b, x, y, final_byte == 'M');
            continue;
        }
        uint8_t scan = final_byte == '~' ? tilde_key(std::atoi(params.c_str())) : letter_key(final_byte);
        if (scan) keys_.push_back(uint16_t(scan << 8));
    }
}

void Keyboard::take_host_input(bool wait) {
    if (fd_ < 0) {
        // Only fed input, and keys from another source if there is one.
        constexpr int kOtherSourceWaitMs = 50;
        if (!other_source) return;
        do {
            other_source(wait ? kOtherSourceWaitMs : 0);
        } while (wait && keys_.empty() && !ended_);
        return;
    }
    while (!ended_) {
        pollfd p{fd_, POLLIN, 0};
        // A partial escape sequence waits briefly for its rest, then counts as Escape.
        const int timeout = waiting_for_more() ? 50 : (wait ? -1 : 0);
        const int r = ::poll(&p, 1, timeout);
        if (r < 0 && errno == EINTR) {
            if (wait && before_wait) before_wait();
            continue;
        }
        if (r <= 0) {
            if (waiting_for_more()) {
                raw_.pop_front();
                keys_.push_back(uint16_t(kEsc | (0x01 << 8)));
                parse();
                if (!keys_.empty() || !wait) return;
                continue;
            }
            return;
        }
        // DOS reads standard input only through this object, redirected or
        // not, so the input may be read ahead.
        uint8_t buf[4096];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0) {
            ended_ = true;
            parse();
            return;
        }
        feed(buf, size_t(n));
        if (!keys_.empty() || !wait) return;
        if (before_wait) before_wait();  // a mouse report: the cursor moved
    }
}

bool Keyboard::key_ready() {
    if (keys_.empty() && !ended_) take_host_input(false);
    return !keys_.empty() || ended_;
}

uint16_t Keyboard::peek_key() {
    if (keys_.empty() && !ended_) {
        if (before_wait) before_wait();
        take_host_input(true);
    }
    return keys_.empty() ? 0 : keys_.front();
}

uint16_t Keyboard::read_key() {
    const uint16_t k = peek_key();
    if (!keys_.empty()) keys_.pop_front();
    return k;
}

int Keyboard::peek() {
    if (pending_scan_ >= 0) return pending_scan_;
    const uint16_t k = peek_key();
    if (keys_.empty()) return -1;
    return k & 0xFF;
}

int Keyboard::read() {
    if (pending_scan_ >= 0) {
        const int s = pending_scan_;
        pending_scan_ = -1;
        return s;
    }
    const uint16_t k = peek_key();
    if (keys_.empty()) return -1;
    keys_.pop_front();
    if (two_byte_key(k)) pending_scan_ = k >> 8;
    return k & 0xFF;
}

bool Keyboard::ready() { return pending_scan_ >= 0 || key_ready(); }

void Keyboard::interrupt(cpu::Cpu& cpu) {
    // The IRET frame: IP, CS, then the flags that the handler returns in.
    const uint16_t flags_at = uint16_t(cpu.sp() + 4);
    auto set_zero_flag = [&](bool on) {
        uint16_t f = cpu.memory().read16(cpu.ss(), flags_at);
        f = on ? uint16_t(f | cpu::ZF) : uint16_t(f & ~cpu::ZF);
        cpu.memory().write16(cpu.ss(), flags_at, f);
    };
    switch (cpu.ah()) {
        case 0x00:
        case 0x10: cpu.set(cpu::AX, read_key()); break;
        case 0x01:
        case 0x11:
            // Once input has ended a key 0000h stays "there", so waiting loops end.
            if (key_ready()) {
                cpu.set(cpu::AX, keys_.empty() ? 0 : keys_.front());
                set_zero_flag(false);
            } else {
                set_zero_flag(true);
            }
            break;
        case 0x02:
        case 0x12: cpu.set(cpu::AL, 0); break;  // no shift key is held
        case 0x05:  // a key put into the buffer as if typed: AL 0 stored
            keys_.push_back(cpu.cx());
            cpu.set(cpu::AL, 0);
            break;
        default: break;
    }
}

}  // namespace platform::bios
