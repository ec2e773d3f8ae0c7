// The compiler's phases in order: lexer, parser, checker, code generator.
// Syntax errors stop the compilation before checking (the checker would
// only repeat them); any error stops it before code generation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace compiler {

struct Options {
    bool check_only = false;     // -c: every phase up to the checker, no code
    bool trace = false;          // -t: _trace before every line
    bool segment = false;        // -o: the file is a code segment, compiled to its image
    int16_t argument_base = 2;   // the host's argument word that is the program's argv(0), for _ARGV
};

struct Compilation {
    bool ok = false;
    std::string diagnostics;      // the compile errors, rendered
    // The program's code segment, or with `segment` the code segment's
    // image for its file (empty with check_only).
    std::vector<uint8_t> code;
    std::vector<std::string> procedures;  // the standard procedures its link traps name
};

Compilation compile(const std::string& file_name, std::string text, const Options& options);

}  // namespace compiler
