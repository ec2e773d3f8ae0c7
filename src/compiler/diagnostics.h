// Compile errors: each one a position and a message that says what was
// expected and what was found. At most kMaxErrors are kept; later ones are
// dropped. Rendered as
//   file:line:column: error: message
//   the source line
//   a caret under the column
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/source.h"

namespace compiler {

// A name or a piece of source as a message shows it: `name`.
std::string quoted(std::string_view text);

class Diagnostics {
public:
    static constexpr size_t kMaxErrors = 20;

    explicit Diagnostics(const SourceText& source) : source_(source) {}

    void error(Position at, std::string message);
    // An error of the whole file (line 0): shown without a source line.
    void file_error(std::string message) { error({0, 0}, std::move(message)); }
    size_t count() const { return errors_.size(); }
    bool any() const { return !errors_.empty(); }
    bool full() const { return errors_.size() >= kMaxErrors; }
    // Every error in the order of the source, each ending with a line feed.
    std::string render() const;

    struct Error {
        Position at;
        std::string message;
    };
    const std::vector<Error>& errors() const { return errors_; }

private:
    const SourceText& source_;
    std::vector<Error> errors_;
};

}  // namespace compiler
