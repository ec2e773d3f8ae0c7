// Text streams over DOS handles: line-feed translation, block buffering of
// standard output on a file, and scanf-style reading of standard input.
#include "base/streams.h"

#include <cctype>
#include <climits>
#include <cstdio>

namespace base {

namespace {
constexpr uint8_t kCtrlZ = 0x1A;
}

bool OutputStream::blocked() {
    if (!blocked_)
        blocked_ = buffering_ == Buffering::ByHandle && !io_.is_device(handle_);
    return *blocked_;
}

void OutputStream::emit(const uint8_t* bytes, size_t n) {
    // A refused write loses the text, as the C library's stream does; the
    // streams have no error path towards compiled code.
    if (n) io_.write(handle_, bytes, n);
}

void OutputStream::write(std::string_view text) {
    if (text.empty()) return;
    if (earlier_) earlier_->flush();
    if (!blocked()) {
        // One write per call, translated as a whole.
        std::vector<uint8_t> out;
        out.reserve(text.size() + 8);
        for (char c : text) {
            if (c == '\n') out.push_back('\r');
            out.push_back(uint8_t(c));
        }
        emit(out.data(), out.size());
        return;
    }
    for (char c : text) {
        if (c == '\n') {
            buffer_.push_back('\r');
            if (buffer_.size() == kBlockSize) flush();
        }
        buffer_.push_back(uint8_t(c));
        if (buffer_.size() == kBlockSize) flush();
    }
}

void OutputStream::vprintf(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return;
    if (size_t(n) < sizeof small) {
        write(std::string_view(small, size_t(n)));
        return;
    }
    std::string big(size_t(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, args);
    big.resize(size_t(n));
    write(big);
}

void OutputStream::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
}

void OutputStream::flush() {
    if (buffer_.empty()) return;
    emit(buffer_.data(), buffer_.size());
    buffer_.clear();
}

bool InputStream::fill() {
    while (!ended_) {
        long n = io_.read(handle_, buffer_, kBufferSize);
        if (n <= 0) {
            ended_ = true;
            break;
        }
        // Text mode: drop a carriage return that stands before a line feed
        // (a pair split across two reads keeps its carriage return). A
        // Ctrl-Z stays in the buffer: peek() ends the input there, get_byte()
        // delivers it.
        size_t out = 0;
        for (size_t i = 0; i < size_t(n); ++i) {
            uint8_t c = buffer_[i];
            if (c == '\r' && i + 1 < size_t(n) && buffer_[i + 1] == '\n') continue;
            buffer_[out++] = c;
        }
        pos_ = 0;
        len_ = out;
        if (len_ > 0) return true;
    }
    return false;
}

int InputStream::peek() {
    if (pos_ == len_ && !fill()) return -1;
    if (buffer_[pos_] == kCtrlZ) {  // the end of the input, and of what follows it
        ended_ = true;
        pos_ = len_ = 0;
        return -1;
    }
    return buffer_[pos_];
}

int InputStream::get_byte() {
    if (pos_ == len_ && !fill()) return -1;
    return buffer_[pos_++];
}

int InputStream::get() {
    int c = peek();
    if (c >= 0) ++pos_;
    return c;
}

std::optional<std::string> InputStream::read_word(size_t capacity) {
    int c = peek();
    while (c >= 0 && std::isspace(c)) {
        get();
        c = peek();
    }
    if (c < 0) return std::nullopt;
    std::string word;
    while (c >= 0 && !std::isspace(c)) {
        if (word.size() + 1 < capacity) word.push_back(char(c));
        get();
        c = peek();
    }
    return word;
}

std::optional<int> InputStream::read_int() {
    int c = peek();
    while (c >= 0 && std::isspace(c)) {
        get();
        c = peek();
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        get();
        c = peek();
    }
    if (c < 0 || !std::isdigit(c)) return std::nullopt;
    long value = 0;
    while (c >= 0 && std::isdigit(c)) {
        if (value <= INT_MAX) value = value * 10 + (c - '0');  // saturates below
        get();
        c = peek();
    }
    if (value > INT_MAX) value = INT_MAX;
    return int(negative ? -value : value);
}

void InputStream::reset() {
    pos_ = len_ = 0;
    ended_ = false;
}

}  // namespace base
