// The layer-2 error routine and the DOS file primitives with their error
// texts. The language's own file procedures use the same primitives, so
// their failures read the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/fatal.h"
#include "memory/dos_memory.h"
#include "store/config/dos_files.h"

namespace store {

class FilePrimitives {
public:
    // Detail lines go to `out`, standard output.
    FilePrimitives(DosFiles& dos, base::OutputStream& out, base::Fatal& fatal)
        : dos_(dos), out_(out), chunkerror_(fatal, out, kChunkErrorLead, kChunkErrorTail,
                                             kChunkErrorCalledFrom) {}

    // " Chunk Management System reports error" and the message on standard
    // output, then the run-time error "Called from layer 2".
    [[noreturn]] void chunkerror(std::string_view message) const { chunkerror_(message); }

    // Each returns DOS's value (a handle or an unsigned byte count), or -1
    // after an error that is not fatal.
    int16_t dosopen(const std::string& name, uint8_t access);
    int16_t doscreate(const std::string& name);
    int32_t dosread(int16_t handle, uint8_t* buffer, uint16_t count);
    int32_t doswrite(int16_t handle, const uint8_t* buffer, uint16_t count);
    int16_t dosclose(int16_t handle);
    // DOS function 68h: what was written through the handle reaches the
    // disk. 0, or -1 after an error that is not fatal.
    int16_t doscommit(int16_t handle);
    // The new position, or -1 when DOS refuses.
    int32_t dosseek(int16_t handle, int32_t offset, SeekFrom from);

    DosFiles& dos() { return dos_; }
    // Standard output, for the store's detail lines.
    base::OutputStream& out() { return out_; }

private:
    static constexpr std::string_view kChunkErrorLead = " Chunk Management System reports error\n\t";
    static constexpr std::string_view kChunkErrorTail = "\n";
    static constexpr const char* kChunkErrorCalledFrom = "Called from layer 2";

    int16_t transfer_error(uint16_t code);

    DosFiles& dos_;
    base::OutputStream& out_;
    base::FatalReport chunkerror_;
};

}  // namespace store
