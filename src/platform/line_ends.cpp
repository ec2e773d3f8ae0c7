// Line ends of console text for a host file or pipe.
#include "platform/line_ends.h"

namespace platform {

namespace {
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
}  // namespace

std::string LineEnds::text(const uint8_t* bytes, size_t n) {
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = bytes[i];
        if (c == kCr) {
            ++held_;
            continue;
        }
        if (c != kLf) out.append(held_, char(kCr));
        held_ = 0;
        out.push_back(char(c));
    }
    return out;
}

std::string LineEnds::flush() {
    std::string out(held_, char(kCr));
    held_ = 0;
    return out;
}

}  // namespace platform
