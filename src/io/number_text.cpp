// Integer text, right-justification and the space count rule.
#include "io/number_text.h"

namespace io {

std::string integer_text(int16_t value) { return std::to_string(value); }

std::string rightjustify(std::string text, int16_t width) {
    const int pad = int(width) - int(text.size());
    if (pad <= 0 || pad + width > kPaddingArea) return text;
    return std::string(size_t(pad), ' ') + text;
}

int16_t trailing_spaces(int16_t count) {
    if (count < 0) return 0;
    return count > kSpaceLiteralLength ? kSpaceLiteralLength : count;
}

}  // namespace io
