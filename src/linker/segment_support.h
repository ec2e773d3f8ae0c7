// What the code-segment loader is wired to, all owned by areas above the
// linker or by the PC: the text form of strings, memory blocks from the
// block manager, the current process's environment and its DOS files.
// The host implements it; the loader's tests wire a stand-in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/memory.h"

namespace linker {

class SegmentSupport {
public:
    virtual ~SegmentSupport() = default;

    // The text form of the string whose PID lies at `string` (a linear
    // address in emulated memory): at most 999 characters, up to its first
    // NUL. May bring the string into memory, so may request blocks.
    virtual std::string text(uint32_t string) = 0;

    // A block of at least `bytes` bytes at offset 0 of its segment, owned
    // by the current process (claimblock: may collect, never fails towards
    // its caller), and its release (dosfreeseg).
    virtual platform::FarPtr claimblock(uint16_t bytes) = 0;
    virtual void dosfreeseg(platform::FarPtr block) = 0;

    // The value of a variable in the current process's environment; none
    // when it is not set.
    virtual std::optional<std::string> variable(std::string_view name) = 0;

    // A DOS file opened for reading, as bytes (no translation); none when
    // it cannot be opened.
    virtual std::optional<uint16_t> open(const std::string& dos_path) = 0;
    // The file's length, the position left at its start; none on failure.
    virtual std::optional<uint32_t> length(uint16_t handle) = 0;
    // Reads `count` bytes to `to`; the number read, none on failure.
    virtual std::optional<uint16_t> read(uint16_t handle, platform::FarPtr to, uint16_t count) = 0;
    virtual void close(uint16_t handle) = 0;
};

}  // namespace linker
