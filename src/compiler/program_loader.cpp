// Reading the source and placing the program through the DOS.
#include "compiler/program_loader.h"

#include <algorithm>

#include "compiler/program_layout.h"

namespace compiler {

SourceFile read_source(platform::dos::Dos& dos, std::string_view dos_path) {
    SourceFile f;
    const auto opened = dos.open(dos_path, 0);
    if (!opened.ok()) {
        f.error = opened.error;
        return f;
    }
    uint8_t buffer[16384];
    for (;;) {
        const auto got = dos.read(opened.value, buffer);
        if (!got.ok()) {
            f.error = got.error;
            // Leaves the loop instead of returning, so the file is still closed. The text read so
            // far stays in f.text; callers must look at f.error first.
            break;
        }
        if (got.value == 0) break;
        f.text.append(reinterpret_cast<const char*>(buffer), got.value);
    }
    dos.close(opened.value);
    return f;
}

Placement place_program(platform::dos::Dos& dos, const std::vector<uint8_t>& code) {
    Placement p;
    // Rounds up to whole paragraphs, as the data segment must start on one: 100 bytes of code take
    // 7, with the data 4103, so p.bytes is 65648. It is set before the allocation and is known
    // even if that fails.
    const uint32_t code_paragraphs = uint32_t((code.size() + 15) / 16);
    const uint32_t paragraphs = code_paragraphs + layout::kDataParagraphs;
    p.bytes = paragraphs * 16;
    // The DOS takes a 16-bit count. Without the limit a larger one would wrap round to a small
    // block that is granted.
    const auto block = dos.allocate(uint16_t(std::min<uint32_t>(paragraphs, 0xFFFF)));
    if (!block.ok()) {
        p.error = block.error;
        return p;
    }
    p.segment = block.segment;
    auto& memory = dos.machine().memory();
    memory.write_block(platform::linear(block.segment, 0), code.data(), code.size());
    // Globals start as 0, false and nil; no literal is made yet.
    const uint16_t data = uint16_t(block.segment + code_paragraphs);
    // The block's old contents are not cleared by the DOS, so the zeros must be written.
    std::fill_n(memory.ram() + platform::linear(data, 0), layout::kDataParagraphs * 16, uint8_t(0));
    return p;
}

std::string dos_error_text(uint16_t error) {
    switch (error) {
    case 2: return "no such file";
    case 3: return "no such folder";
    case 4: return "too many open files";
    case 5: return "access denied";
    case 8: return "not enough memory";
    default: return "DOS error " + std::to_string(error);
    }
}

}  // namespace compiler
