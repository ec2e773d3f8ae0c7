/*
 * Turns the bytes of a program file into an image in emulated memory that is ready to start.
 * plan_image reads only the file: it checks the sizes in an MZ header, takes anything else as a
 * .COM image, and works out how large a block to allocate. place_image then relies on that plan
 * without repeating the checks, so it needs the same file and a block of at least min_paragraphs.
 * Relocation waits for this second step because it needs the final load segment. The PSP itself is
 * left to the caller.
 */
#include "platform/dos/loader.h"

#include <algorithm>

#include "platform/dos/layout.h"

namespace platform::dos {

namespace {

// Little-endian, with no bounds check: the caller must already know that at + 1 lies inside the
// file.
uint16_t word(const std::vector<uint8_t>& f, uint32_t at) {
    return uint16_t(f[at] | (f[at + 1] << 8));
}

uint32_t paragraphs_for(uint32_t bytes) { return (bytes + 15) / 16; }

}  // namespace

Result<ImagePlan> plan_image(const std::vector<uint8_t>& file) {
    using R = Result<ImagePlan>;
    ImagePlan p;
    p.exe = file.size() >= 2 && ((file[0] == 'M' && file[1] == 'Z') || (file[0] == 'Z' && file[1] == 'M'));
    if (!p.exe) {
        if (file.size() > kMaxComImage) return R::failure(kNotEnoughMemory);
        p.load_size = uint32_t(file.size());
        // The image, its PSP, and at least a small stack; it asks for everything.
        p.min_paragraphs = uint16_t(psp::kParagraphs + paragraphs_for(p.load_size) + 0x10);
        p.want_paragraphs = 0xFFFF;
        return {p, kOk};
    }
    if (file.size() < mz::kHeaderSize) return R::failure(kBadFormat);
    const uint32_t pages = word(file, mz::kPages);
    const uint32_t last = word(file, mz::kLastPage);
    if (pages == 0 || last >= 512) return R::failure(kBadFormat);
    // With 3 pages and 16 bytes in the last one: 3 * 512 - (512 - 16) = 1040 bytes.
    const uint32_t declared = pages * 512 - (last ? 512 - last : 0);
    const uint32_t header = uint32_t(word(file, mz::kHeaderParagraphs)) * 16;
    // These limits also keep the subtraction that gives load_size from wrapping below zero.
    if (header < mz::kHeaderSize || header > declared || header > file.size()) return R::failure(kBadFormat);
    const uint32_t table = word(file, mz::kRelocationTable);
    const uint32_t relocations = word(file, mz::kRelocations);
    if (table + relocations * 4 > file.size()) return R::failure(kBadFormat);
    // A file shorter than its header says loads what is there.
    p.load_offset = header;
    p.load_size = std::min<uint32_t>(declared, uint32_t(file.size())) - header;
    const uint32_t base = psp::kParagraphs + paragraphs_for(p.load_size);
    const uint32_t min = base + word(file, mz::kMinAlloc);
    const uint32_t want = base + word(file, mz::kMaxAlloc);
    if (min > 0xFFFF) return R::failure(kNotEnoughMemory);
    p.min_paragraphs = uint16_t(min);
    // A maximum below the minimum is raised to it. A kMaxAlloc of FFFFh exceeds 16 bits once base
    // is added, so it is cut back to FFFFh.
    p.want_paragraphs = uint16_t(std::min<uint32_t>(std::max(want, min), 0xFFFF));
    return {p, kOk};
}

Result<StartRegisters> place_image(Memory& memory, const std::vector<uint8_t>& file,
                                   const ImagePlan& plan, uint16_t psp, uint16_t paragraphs) {
    using R = Result<StartRegisters>;
    const uint32_t block_begin = uint32_t(psp) << 4;
    const uint32_t block_end = block_begin + (uint32_t(paragraphs) << 4);
    if (!plan.exe) {
        memory.write_block(linear(psp, 0x100), file.data(), plan.load_size);
        // The stack starts at the top of the segment (or of a smaller block)
        // with a zero word on it, so that a RET reaches the INT 20h at PSP:0.
        const uint32_t room = std::min<uint32_t>(uint32_t(paragraphs) << 4, 0x10000);
        // A block of 64 KiB or more gives SP = FFFEh; one of 20h paragraphs gives 200h - 2 = 1FEh.
        const uint16_t sp = uint16_t(room - 2);
        memory.write16(psp, sp, 0);
        return {{psp, 0x100, psp, sp}, kOk};
    }
    const uint16_t load = uint16_t(psp + psp::kParagraphs);
    memory.write_block(linear(load, 0), file.data() + plan.load_offset, plan.load_size);
    const uint32_t table = word(file, mz::kRelocationTable);
    const uint32_t count = word(file, mz::kRelocations);
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t off = word(file, table + i * 4);
        const uint16_t seg = word(file, table + i * 4 + 2);
        const uint32_t at = (uint32_t(load + seg) << 4) + off;
        if (at < block_begin || at + 2 > block_end) return R::failure(kBadFormat);
        // The word holds a segment relative to the load module. With load at 1010h, a stored 0020h
        // becomes 1030h.
        memory.write16(at, uint16_t(memory.read16(at) + load));
    }
    return {{uint16_t(load + word(file, mz::kCs)), word(file, mz::kIp),
             uint16_t(load + word(file, mz::kSs)), word(file, mz::kSp)},
            kOk};
}

}  // namespace platform::dos
