// Line starts of a source text.
#include "compiler/source.h"

namespace compiler {

// Finds the offset of each line's first character once, on construction, so that line() can cut a
// line out by its number without scanning the text again.
SourceText::SourceText(std::string name, std::string text)
    : name_(std::move(name)), text_(std::move(text)) {
    starts_.push_back(0);
    // A final newline opens no further line: "a\nb\n" gives the starts 0 and 2, and an empty text
    // still has one line.
    for (uint32_t i = 0; i < text_.size(); ++i)
        if (text_[i] == '\n' && i + 1 < text_.size()) starts_.push_back(i + 1);
}

std::string_view SourceText::line(uint32_t n) const {
    if (n == 0 || n > starts_.size()) return {};
    const uint32_t begin = starts_[n - 1];
    uint32_t end = n < starts_.size() ? starts_[n] : uint32_t(text_.size());
    while (end > begin && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) --end;
    return std::string_view(text_).substr(begin, end - begin);
}

}  // namespace compiler
