// tb.exe's command line, as the host passes it on: options, the source
// file, then the program's own arguments.
//   -c       check only
//   -t       trace every line
//   --help   the options, one line each
#pragma once

#include <string>
#include <string_view>

namespace compiler {

struct CommandLine {
    bool help = false;
    bool check_only = false;
    bool trace = false;
    std::string source;        // empty: none was named
    int option_words = 0;      // words before the source's name
    std::string error;         // an option that is not known, or empty
};

CommandLine parse_command_line(std::string_view tail);

// The --help text.
std::string_view help_text();

}  // namespace compiler
