// The test folder's metadata.json: for each opcode file, the mask of the
// flags that the instruction defines (the others are compared as equal).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace conformance {

class Metadata {
public:
    // Reads metadata.json from the folder; throws std::runtime_error.
    explicit Metadata(const std::string& folder);
    // The flags mask for a file stem such as "27" or "D2.4"; FFFFh when
    // every flag is defined.
    uint16_t flags_mask(const std::string& stem) const;

private:
    std::unordered_map<std::string, uint16_t> masks_;
};

}  // namespace conformance
