// Splitting and reading the command tail.
#include "compiler/command_line.h"

#include <vector>

namespace compiler {

namespace {
// Cuts the command tail at spaces and tabs and reads the pieces as options until the first word
// without a leading dash, which becomes the source name. The words after it are the program's own
// and are not looked at. The pieces are views into the tail, so they are valid only while it is.
std::vector<std::string_view> words(std::string_view tail) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < tail.size()) {
        while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
        const size_t start = i;
        while (i < tail.size() && tail[i] != ' ' && tail[i] != '\t') ++i;
        if (i > start) out.push_back(tail.substr(start, i - start));
    }
    return out;
}
}  // namespace

CommandLine parse_command_line(std::string_view tail) {
    CommandLine c;
    for (std::string_view w : words(tail)) {
        if (w.empty() || w[0] != '-') {
            c.source = std::string(w);
            return c;
        }
        // Counted before the word is recognised, because the driver needs the source's place in
        // the host's argument words: -c -t gives 2, a repeated -c also 2.
        ++c.option_words;
        if (w == "-c") c.check_only = true;
        else if (w == "-t") c.trace = true;
        else if (w == "--help") c.help = true;
        else if (w == "-o") c.error = "-o (separate compilation) is not supported yet";
        else c.error = "unknown option " + std::string(w) + " (brindle --help lists the options)";
        if (!c.error.empty()) return c;
    }
    return c;
}

std::string_view help_text() {
    return "usage: brindle [-c | -t] program.b [arguments...]\n"
           "  brindle program.b [arguments...]  compile program.b and run it\n"
           "  -c       check only: report compile errors, run nothing\n"
           "  -t       run under the line debugger (_trace before every line)\n"
           "  -o FILE  compile a code segment (not supported yet)\n"
           "  --help   these lines\n";
}

}  // namespace compiler
