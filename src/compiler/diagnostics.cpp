// Formatting compile errors with their source line and a caret.
#include "compiler/diagnostics.h"

#include <algorithm>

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
    // In the order of the source: the checker reports the classes' errors
    // before it walks the statements.
    std::vector<Error> sorted = errors_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Error& a, const Error& b) {
        return a.at.line != b.at.line ? a.at.line < b.at.line : a.at.column < b.at.column;
    });
    std::string out;
    for (const Error& e : sorted) {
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
