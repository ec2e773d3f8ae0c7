// The compiler's way into the host: tb.exe executes INT 60h. The vector
// points at a stub (a host call, then IRET) in a paragraph of the host's
// own, so tb.exe needs no host-call number. The routine reads the command
// tail of the running process (tb.exe's), compiles the source it names,
// writes what the compiler says, and answers in AX the segment whose offset
// 0000h tb.exe far-calls (0: nothing to run). After compile errors the
// global return code becomes 2, which brindle exits with.
#pragma once

#include <cstdint>
#include <string_view>

#include "control/program.h"
#include "platform/dos/dos.h"

namespace host {

inline constexpr uint8_t kCompilerVector = 0x60;
inline constexpr int16_t kCompileErrorCode = 2;

class CompilerService {
public:
    // Takes its paragraph from the DOS for the current process (the host's)
    // and sets the vector.
    CompilerService(platform::dos::Dos& dos, control::Program& program);
    CompilerService(const CompilerService&) = delete;
    CompilerService& operator=(const CompilerService&) = delete;

private:
    void request();
    void write(uint16_t handle, std::string_view text);

    platform::dos::Dos& dos_;
    control::Program& program_;
};

}  // namespace host
