// The code-segment loader's support over the areas and the PC: the string
// procedures' text form, the block manager, and the DOS of the current
// process (its environment block and its files on drive C:).
#pragma once

#include "linker/segment_support.h"
#include "memory/blocks.h"
#include "platform/dos/dos.h"
#include "values/strings.h"

namespace host {

class CodeSegmentAdapter : public linker::SegmentSupport {
public:
    CodeSegmentAdapter(platform::dos::Dos& dos, memory::Blocks& blocks, values::Strings& strings)
        : dos_(dos), blocks_(blocks), strings_(strings) {}

    std::string text(uint32_t string) override;
    platform::FarPtr claimblock(uint16_t bytes) override { return blocks_.claimblock(bytes); }
    void dosfreeseg(platform::FarPtr block) override { blocks_.dosfreeseg(block); }
    std::optional<std::string> variable(std::string_view name) override;
    std::optional<uint16_t> open(const std::string& dos_path) override;
    std::optional<uint32_t> length(uint16_t handle) override;
    std::optional<uint16_t> read(uint16_t handle, platform::FarPtr to, uint16_t count) override;
    void close(uint16_t handle) override { dos_.close(handle); }

private:
    platform::dos::Dos& dos_;
    memory::Blocks& blocks_;
    values::Strings& strings_;
};

}  // namespace host
