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
    int16_t argument_base = 2;   // the host's argument word that is the program's argv(0), for _ARGV
};

struct Compilation {
    bool ok = false;
    std::string diagnostics;      // the compile errors, rendered
    std::vector<uint8_t> code;    // the code segment (empty with check_only)
};

Compilation compile(const std::string& file_name, std::string text, const Options& options);

}  // namespace compiler
