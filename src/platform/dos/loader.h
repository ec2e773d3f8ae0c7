// Program images: a .COM image or an MZ executable, told apart by the first
// two bytes ("MZ" or "ZM"), never by the file name. plan() checks the image
// and works out what it needs; place() copies it behind a PSP, applies the
// relocations and gives the registers the program starts with.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dos/errors.h"
#include "platform/memory.h"

namespace platform::dos {

struct ImagePlan {
    bool exe = false;
    uint32_t load_offset = 0;  // where the load module starts in the file
    uint32_t load_size = 0;    // bytes copied into memory
    uint16_t min_paragraphs = 0;   // the block the program needs, PSP included
    uint16_t want_paragraphs = 0;  // the block it asks for, PSP included
};

struct StartRegisters {
    uint16_t cs, ip, ss, sp;
};

// Largest .COM image: a 64 KiB segment less the PSP and a stack word.
constexpr uint32_t kMaxComImage = 0xFF00 - 2;

// Error 11 for an executable whose header does not fit the file, 8 for a
// .COM image larger than a segment allows.
Result<ImagePlan> plan_image(const std::vector<uint8_t>& file);

// Loads the image behind the PSP at `psp`, in a block of `paragraphs`
// (PSP included). Error 11 when a relocation points outside the block.
Result<StartRegisters> place_image(Memory& memory, const std::vector<uint8_t>& file,
                                   const ImagePlan& plan, uint16_t psp, uint16_t paragraphs);

}  // namespace platform::dos
