// tb.exe's request as a whole: read the command tail, compile the source it
// names, and place the program to run. What it says goes to the caller as
// text (it writes nothing itself).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace compiler {

struct Outcome {
    std::string out;            // for standard output (--help)
    std::string err;            // for standard error (compile errors)
    bool failed = false;        // compile errors or no usable command line: brindle exits 2
    uint16_t program = 0;       // the segment of the program to far-call at 0000h; 0: nothing to run
};

Outcome compile_request(platform::dos::Dos& dos, std::string_view command_tail);

}  // namespace compiler
