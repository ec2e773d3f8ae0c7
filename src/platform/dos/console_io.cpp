// Console input and output of the DOS: handle 0 while it is a device reads
// whole lines as DOS's cooked console does (the line ends in CR LF), and the
// character functions of INT 21h read single keys. Echo of typed text is the
// console front end's business: a host terminal in line mode shows what is
// typed by itself.
#include "platform/dos/dos.h"

namespace platform::dos {

namespace {
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kDelete = 0x7F;
constexpr uint8_t kCtrlZ = 0x1A;
}  // namespace

bool Dos::console_write(int stream, const uint8_t* bytes, size_t n, bool raw) {
    return output_->write(stream, bytes, n, raw);
}

long Dos::console_read(uint8_t* out, size_t n) {
    if (console_line_pos_ >= console_line_.size()) {
        console_line_.clear();
        console_line_pos_ = 0;
        for (;;) {
            const int c = input_->read();
            if (c < 0) break;  // end of input: whatever was typed, without a line end
            if (c == kCr || c == kLf) {
                // CR LF from a byte stream is one line end.
                if (c == kCr && input_->ready() && input_->peek() == kLf) input_->read();
                console_line_.push_back(kCr);
                console_line_.push_back(kLf);
                break;
            }
            console_line_.push_back(uint8_t(c));
        }
    }
    size_t k = 0;
    while (k < n && console_line_pos_ < console_line_.size()) out[k++] = console_line_[console_line_pos_++];
    return long(k);
}

long Dos::console_read_raw(uint8_t* out, size_t n) {
    size_t k = 0;
    while (k < n) {
        const int c = input_->read();
        if (c < 0) break;
        out[k++] = uint8_t(c);
    }
    return long(k);
}

int Dos::console_char() {
    const int c = input_->read();
    if (c < 0) return kCtrlZ;  // end of input reads as Ctrl-Z, as from a redirected file
    // A terminal's Enter in line mode is LF; a redirected file's bytes are as they are.
    return c == kLf && console_is_terminal_ ? kCr : c;
}

void Dos::buffered_input(uint16_t seg, uint16_t off) {
    Memory& m = machine_.memory();
    const uint8_t room = m.read8(seg, off);
    if (room == 0) return;
    uint8_t count = 0;
    for (;;) {
        const int c = input_->read();
        if (c < 0 || c == kCr || c == kLf) {
            if (c == kCr && input_->ready() && input_->peek() == kLf) input_->read();
            break;
        }
        if (c == kBackspace || c == kDelete) {
            if (count > 0) --count;
            continue;
        }
        // The last byte of the buffer is kept for the CR; DOS refuses more.
        if (count + 1 < room) m.write8(seg, uint16_t(off + 2 + count++), uint8_t(c));
    }
    m.write8(seg, uint16_t(off + 1), count);
    m.write8(seg, uint16_t(off + 2 + count), kCr);
}

}  // namespace platform::dos
