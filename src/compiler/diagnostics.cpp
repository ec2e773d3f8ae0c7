// Formatting compile errors with their source line and a caret.
#include "compiler/diagnostics.h"

namespace compiler {

std::string quoted(std::string_view text) {
    std::string q;
    q.reserve(text.size() + 2);
    q += '`';
    q += text;
    q += '`';
    return q;
}

void Diagnostics::error(Position at, std::string message) {
    if (full()) return;
    errors_.push_back({at, std::move(message)});
}

std::string Diagnostics::render() const {
    std::string out;
    for (const Error& e : errors_) {
        if (e.at.line == 0) {
            out += source_.name() + ": error: " + e.message + "\n";
            continue;
        }
        out += source_.name() + ":" + std::to_string(e.at.line) + ":" + std::to_string(e.at.column) +
               ": error: " + e.message + "\n";
        const std::string_view line = source_.line(e.at.line);
        out.append(line);
        out += "\n";
        // The caret stands under the column; tabs are copied so it lines up
        // however wide the reader's tabs are.
        for (uint32_t c = 1; c < e.at.column; ++c)
            out += (c <= line.size() && line[c - 1] == '\t') ? '\t' : ' ';
        out += "^\n";
    }
    return out;
}

}  // namespace compiler
