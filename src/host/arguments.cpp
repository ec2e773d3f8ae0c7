// Laying the host's command line out in its data segment.
#include "host/arguments.h"

#include <stdexcept>

namespace host {

// Sizes and writes an argument vector in one segment: a 4-byte far pointer for each word and one
// for the closing null, then the words with their terminators.
size_t Arguments::bytes_needed(const std::vector<std::string>& words) {
    size_t n = 4 * (words.size() + 1);
    for (const auto& w : words) n += w.size() + 1;
    return n;
}

Arguments::Arguments(platform::Memory& memory, platform::FarPtr at,
                     const std::vector<std::string>& words)
    : count_(int16_t(words.size())), vector_(at) {
    // Checked before anything is written; it also keeps the 16-bit offsets below from wrapping
    // onto the array.
    if (at.off + bytes_needed(words) > 0x10000)
        throw std::length_error("the command line does not fit the data segment");
    // Three words at offset 0 need 16 bytes of pointers, so their text starts at 16.
    uint16_t text = uint16_t(at.off + 4 * (words.size() + 1));
    uint16_t slot = at.off;
    for (const auto& w : words) {
        memory.write_far(at.seg, slot, {text, at.seg});
        slot = uint16_t(slot + 4);
        for (char c : w) memory.write8(at.seg, text++, uint8_t(c));
        memory.write8(at.seg, text++, 0);
    }
    memory.write_far(at.seg, slot, {0, 0});
}

}  // namespace host
