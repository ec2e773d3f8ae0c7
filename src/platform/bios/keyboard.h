// The keyboard: INT 16h and the console input that DOS reads, both from the
// host's standard input. On a terminal (raw mode) escape sequences become
// extended keys and mouse reports go to the mouse driver; otherwise the
// input is a plain byte stream. Keys are words: scan code high, character low.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "platform/console.h"
#include "platform/cpu/cpu.h"

namespace platform::bios {

class Mouse;

class Keyboard : public ConsoleInput {
public:
    // fd: the host's input (-1: none, only fed keys); terminal: parse the
    // terminal's escape sequences.
    explicit Keyboard(int fd = 0, bool terminal = false) : fd_(fd), terminal_(terminal) {}

    void set_mouse(Mouse* mouse) { mouse_ = mouse; }
    // Runs before the keyboard waits for input (the screen is brought up to
    // date), and again when the wait is interrupted by a signal (a resized
    // terminal) or brings input that is no key (a mouse report).
    std::function<void()> before_wait;
    // Another source of keys (the window), used when there is no host input:
    // it delivers keys with push_key, waiting at most `wait_ms` for them.
    std::function<void(int wait_ms)> other_source;

    // Bytes as the host would deliver them (tests, and the host reader).
    void feed(const uint8_t* bytes, size_t n);
    // No more input will come.
    void end_of_input() { ended_ = true; }
    // A key word into the queue, as typed.
    void push_key(uint16_t key) { keys_.push_back(key); }

    // Key words; 0 once input has ended and nothing is left.
    bool key_ready();
    uint16_t read_key();
    uint16_t peek_key();

    // ConsoleInput: characters; an extended key (character 0 with a scan
    // code) gives 0 and then its scan code, a byte 00h of a byte stream
    // gives the one byte.
    int read() override;
    bool ready() override;
    int peek() override;

    void interrupt(cpu::Cpu& cpu);

    // The input is an interactive terminal in raw mode.
    bool terminal() const { return terminal_; }

private:
    void take_host_input(bool wait);
    void parse();
    bool waiting_for_more() const;

    int fd_;
    bool terminal_;
    bool ended_ = false;
    Mouse* mouse_ = nullptr;
    std::deque<uint8_t> raw_;   // host bytes not parsed yet
    std::deque<uint16_t> keys_;
    int pending_scan_ = -1;     // the second byte of an extended key for read()
};

// The scan code a character's key gives on a US keyboard (0 if unknown).
uint8_t scan_code_for(uint8_t ch);

}  // namespace platform::bios
