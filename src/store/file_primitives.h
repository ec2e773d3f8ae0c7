// The layer-2 error routine and the DOS file primitives with their error
// texts. The language's own file procedures use the same primitives, so
// their failures read the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "control/fatal.h"
#include "memory/services.h"
#include "store/dos_files.h"

namespace store {

class FilePrimitives {
public:
    FilePrimitives(DosFiles& dos, memory::StdStreams& streams, control::Fatal& fatal)
        : dos_(dos), streams_(streams), fatal_(fatal) {}

    // " Chunk Management System reports error" and the message on standard
    // output, then the run-time error "Called from layer 2".
    [[noreturn]] void chunkerror(std::string_view message);

    // Each returns DOS's value (a handle or an unsigned byte count), or -1
    // after an error that is not fatal.
    int16_t dosopen(const std::string& name, uint8_t access);
    int16_t doscreate(const std::string& name);
    int32_t dosread(int16_t handle, uint8_t* buffer, uint16_t count);
    int32_t doswrite(int16_t handle, const uint8_t* buffer, uint16_t count);
    int16_t dosclose(int16_t handle);
    // The new position, or -1 when DOS refuses.
    int32_t dosseek(int16_t handle, int32_t offset, SeekFrom from);

    DosFiles& dos() { return dos_; }
    memory::StdStreams& streams() { return streams_; }

private:
    int16_t transfer_error(uint16_t code);

    DosFiles& dos_;
    memory::StdStreams& streams_;
    control::Fatal& fatal_;
};

}  // namespace store
