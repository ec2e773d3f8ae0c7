// The store's log, the text file "logfile": a buffered text-mode stream (a
// line feed goes out as carriage return and line feed) over a DOS handle.
// Each store open replaces it with a new, empty file; the stream it replaces
// is flushed and closed then. When the file cannot be created the store
// works on without a log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/config/dos_files.h"

namespace store {

class LogStream {
public:
    static constexpr size_t kBufferSize = 65536;

    // Closes the current log, then creates `name` anew; false when it cannot.
    bool create(DosFiles& dos, const std::string& name);
    void write(std::string_view text);
    // Text that is already in its text-mode form (line ends as CR LF).
    void write_translated(std::string_view text) {
        if (handle_ < 0) return;
        buffer_.append(text);
        if (buffer_.size() >= kBufferSize) flush();
    }
    void flush();
    void close();
    bool active() const { return handle_ >= 0; }

private:
    DosFiles* dos_ = nullptr;
    int32_t handle_ = -1;
    std::string buffer_;
};

}  // namespace store
