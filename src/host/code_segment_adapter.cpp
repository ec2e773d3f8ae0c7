// The code-segment loader's support.
#include "host/code_segment_adapter.h"

#include "platform/dos/layout.h"

namespace host {

namespace dos = platform::dos;

// Serves the segment loader by translating its requests into calls on the string, block and DOS
// objects, turning DOS failures into empty optionals. The string form ends at the first zero byte
// in the buffer.
std::string CodeSegmentAdapter::text(uint32_t string) {
    values::TextBuffer buffer;
    strings_.strtotext(string, buffer);
    return std::string(reinterpret_cast<const char*>(buffer.data()));
}

std::optional<std::string> CodeSegmentAdapter::variable(std::string_view name) {
    // The environment block of the current process: "NAME=value" strings,
    // each NUL-terminated, ended by an empty one, at most 32 KiB.
    const auto& memory = dos_.machine().memory();
    const uint16_t segment = memory.read16(dos_.current_psp(), dos::psp::kEnvironment);
    std::string entry;
    // The bound stops the scan even if the closing empty string is absent; an entry still
    // unterminated there is not matched.
    for (uint32_t at = 0; at < dos::kMaxEnvironment; ++at) {
        const char c = char(memory.read8(segment, uint16_t(at)));
        if (c != 0) {
            entry.push_back(c);
            continue;
        }
        if (entry.empty()) break;
        // The size test makes entry[name.size()] a valid index, and the '=' test rejects longer
        // names: PATH does not match PATHEXT=x. Case matters.
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
            entry[name.size()] == '=')
            return entry.substr(name.size() + 1);
        entry.clear();
    }
    return std::nullopt;
}

std::optional<uint16_t> CodeSegmentAdapter::open(const std::string& dos_path) {
    const auto opened = dos_.open(dos_path, 0);  // read access
    if (!opened.ok()) return std::nullopt;
    return opened.value;
}

std::optional<uint32_t> CodeSegmentAdapter::length(uint16_t handle) {
    const auto end = dos_.seek(handle, 0, dos::SeekOrigin::End);
    // The end position is the length. Going back to the start matters because the next read
    // continues from the file position.
    if (!end.ok() || !dos_.seek(handle, 0, dos::SeekOrigin::Start).ok()) return std::nullopt;
    return end.value;
}

std::optional<uint16_t> CodeSegmentAdapter::read(uint16_t handle, platform::FarPtr to, uint16_t count) {
    const auto got = dos_.read_memory(handle, to, count);
    if (!got.ok()) return std::nullopt;
    return got.value;
}

}  // namespace host
