// Detail lines and banners before a run-time error.
#include "base/fatal.h"

#include <cstdlib>

namespace base {

void Fatal::after(OutputStream& stream, std::string_view detail, const std::string& message) {
    stream.write(detail);
    saerror(message);
    std::abort();  // saerror never returns; the compiler cannot see that through the call
}

void FatalReport::operator()(std::string_view message) const {
    std::string text(lead_);
    text += message;
    text += tail_;
    fatal_.after(stream_, text, error_);
}

}  // namespace base
