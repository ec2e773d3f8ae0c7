// The generated program the compile-speed benchmark compiles: procedures of
// forty lines each (loops, conditions, arithmetic, strings, a structure, a
// vector, writes, a call of the procedure before), then a main program.
#pragma once

#include <string>

namespace bench {

// A program of exactly `lines` lines (at least 100).
std::string generated_program(int lines);

}  // namespace bench
