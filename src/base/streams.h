// Text streams over DOS handles, as the platform's C library keeps them:
// standard output, standard error and standard input of the run-time system.
// Every area writes its detail lines and reports through these streams.
//
// Output is text mode: a line feed goes out preceded by a carriage return.
// Standard output is unbuffered while its handle is a device and collects
// 512-byte blocks while it is a file; standard error is always unbuffered.
// Input is text mode as well: a carriage return before a line feed is
// dropped and Ctrl-Z ends the input.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// What a stream needs of the operating system: reading and writing DOS
// handles and telling a device from a file.
class HandleIo {
public:
    virtual ~HandleIo() = default;
    // Writes all n bytes; false when the operating system refuses.
    virtual bool write(uint16_t handle, const uint8_t* bytes, size_t n) = 0;
    // Reads up to n bytes; the count read, 0 at the end, -1 on failure.
    virtual long read(uint16_t handle, uint8_t* bytes, size_t n) = 0;
    // True when the handle is a character device (console, printer).
    virtual bool is_device(uint16_t handle) = 0;
};

class OutputStream {
public:
    static constexpr size_t kBlockSize = 512;
    enum class Buffering {
        Unbuffered,  // every call writes at once
        ByHandle,    // unbuffered on a device, 512-byte blocks on a file
    };

    OutputStream(HandleIo& io, uint16_t handle, Buffering buffering)
        : io_(io), handle_(handle), buffering_(buffering) {}
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    void put(char c) { write(std::string_view(&c, 1)); }
    void write(std::string_view text);
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void vprintf(const char* format, va_list args);
    // Delivers whatever the block buffer holds.
    void flush();
    // A stream whose held-back text goes out before each write to this one,
    // so that what was written there first stands first when both streams
    // lead into one file.
    void flush_first(OutputStream& earlier) { earlier_ = &earlier; }

    uint16_t handle() const { return handle_; }
    // Bytes held back in the block buffer (for tests and diagnostics).
    size_t pending() const { return buffer_.size(); }

private:
    bool blocked();  // decides the buffering at the first output, as the C library does
    void emit(const uint8_t* bytes, size_t n);

    HandleIo& io_;
    uint16_t handle_;
    Buffering buffering_;
    std::optional<bool> blocked_;
    std::vector<uint8_t> buffer_;
    OutputStream* earlier_ = nullptr;
};

class InputStream {
public:
    static constexpr size_t kBufferSize = 512;

    InputStream(HandleIo& io, uint16_t handle) : io_(io), handle_(handle) {}
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    // Next character, or -1 at the end of input.
    int get();
    int peek();
    // Next character with Ctrl-Z taken as an ordinary byte (the language's
    // character input reads it as 26 and goes on); -1 at the end of input.
    int get_byte();
    // One white-space-delimited word, as scanf's "%s" reads it, cut to
    // capacity-1 characters (the rest of a longer word is consumed).
    // Empty at the end of input.
    std::optional<std::string> read_word(size_t capacity);
    // A decimal integer as scanf's "%d" reads it: leading white space, an
    // optional sign, digits. Nothing is consumed beyond the number; on a
    // failure the character that does not fit stays unread.
    std::optional<int> read_int();
    // Forgets buffered input and the end-of-input state.
    void reset();

private:
    bool fill();

    HandleIo& io_;
    uint16_t handle_;
    uint8_t buffer_[kBufferSize] = {};
    size_t pos_ = 0;
    size_t len_ = 0;
    bool ended_ = false;
};

// The run-time system's three standard streams. Standard error is written
// after whatever standard output still holds back: a detail line written to
// standard output always stands before the report that follows it.
struct StandardStreams {
    explicit StandardStreams(HandleIo& io)
        : in(io, 0), out(io, 1, OutputStream::Buffering::ByHandle),
          err(io, 2, OutputStream::Buffering::Unbuffered) {
        err.flush_first(out);
    }
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;
    void flush() {
        out.flush();
        err.flush();
    }
    InputStream in;
    OutputStream out;
    OutputStream err;
};

}  // namespace base
