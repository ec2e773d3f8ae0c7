// The host's own command line, kept for `_ARGC` and `_ARGV` in emulated
// memory: an array of far pointers to the NUL-terminated words (element 0
// the host's path), closed by a null pointer, followed by the words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory.h"

namespace host {

class Arguments {
public:
    // Bytes the array and the words take.
    static size_t bytes_needed(const std::vector<std::string>& words);

    // Lays the command line out at `at`.
    Arguments(platform::Memory& memory, platform::FarPtr at, const std::vector<std::string>& words);

    int16_t count() const { return count_; }
    // The address of the array of far pointers.
    platform::FarPtr vector() const { return vector_; }

private:
    int16_t count_;
    platform::FarPtr vector_;
};

}  // namespace host
