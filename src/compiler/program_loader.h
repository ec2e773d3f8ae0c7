// What the compiler does with the PC: reads the source through drive C:
// and puts the compiled program into a DOS block of the current process
// (tb.exe), which the DOS releases when that process ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace compiler {

// The whole file at a DOS path, or the DOS error that stopped the reading.
struct SourceFile {
    std::string text;
    uint16_t error = 0;
};
SourceFile read_source(platform::dos::Dos& dos, std::string_view dos_path);

// One block: the code, then the zeroed 64 KiB data segment. The block's
// segment, where the code starts, or the DOS error.
struct Placement {
    uint16_t segment = 0;
    uint16_t error = 0;
    uint32_t bytes = 0;  // what the program needs
};
Placement place_program(platform::dos::Dos& dos, const std::vector<uint8_t>& code);

// A DOS error code as a person reads it.
std::string dos_error_text(uint16_t error);

}  // namespace compiler
