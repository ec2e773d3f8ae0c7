// The store's log stream.
#include "store/config/log_stream.h"

#include <algorithm>

namespace store {

bool LogStream::create(DosFiles& dos, const std::string& name) {
    // Must precede the change of dos_, so that buffered text goes out through the services that
    // own the old handle. If creation fails, handle_ stays -1 and later writes are dropped.
    close();
    dos_ = &dos;
    DosResult r = dos.create(name, 0);
    if (!r.ok) return false;
    handle_ = r.value;
    return true;
}

void LogStream::write(std::string_view text) {
    if (handle_ < 0) return;
    // "a\nb" is buffered as "a\r\nb"; the remainder without a line feed is appended after the
    // loop.
    for (size_t line_end; (line_end = text.find('\n')) != std::string_view::npos;) {
        buffer_.append(text.data(), line_end);
        buffer_ += "\r\n";
        text.remove_prefix(line_end + 1);
    }
    buffer_.append(text);
    if (buffer_.size() >= kBufferSize) flush();
}

void LogStream::flush() {
    if (handle_ < 0 || buffer_.empty()) return;
    size_t done = 0;
    while (done < buffer_.size()) {
        // A DOS count has 16 bits, so 70000 bytes go out as 65520 and then 4480.
        uint16_t n = uint16_t(std::min<size_t>(0xFFF0, buffer_.size() - done));
        DosResult r = dos_->write(uint16_t(handle_), reinterpret_cast<const uint8_t*>(buffer_.data()) + done, n);
        if (!r.ok || r.value == 0) break;  // a log that cannot be written loses its text
        done += r.value;
    }
    buffer_.clear();
}

void LogStream::close() {
    if (handle_ < 0) return;
    // Needs handle_ still set, or flush would return at once.
    flush();
    dos_->close(uint16_t(handle_));
    handle_ = -1;
}

}  // namespace store
