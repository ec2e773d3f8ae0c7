// A Brindle source file as the phases see it: its name for messages, its
// text, and where each line starts, so a position can be shown with its line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace compiler {

// A place in the source, both counted from 1.
struct Position {
    uint32_t line = 0;
    uint32_t column = 0;
};

class SourceText {
public:
    SourceText(std::string name, std::string text);

    const std::string& name() const { return name_; }
    std::string_view text() const { return text_; }
    // Line n (from 1) without its line end; empty beyond the last line.
    std::string_view line(uint32_t n) const;
    uint32_t line_count() const { return uint32_t(starts_.size()); }

private:
    std::string name_;
    std::string text_;
    std::vector<uint32_t> starts_;  // offset of each line's first character
};

}  // namespace compiler
