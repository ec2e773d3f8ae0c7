/*
 * Flattens the opcode table of metadata.json into one map at construction; lookups afterwards only
 * read that map.
 */
#include "metadata.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace conformance {

Metadata::Metadata(const std::string& folder) {
    const std::string path = folder + "/metadata.json";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& [opcode, entry] : doc.at("opcodes").items()) {
        if (entry.contains("flags-mask")) masks_[opcode] = entry["flags-mask"].get<uint16_t>();
        // Masks given per reg value are keyed like the file stems: opcode "D2" with reg "4"
        // becomes "D2.4".
        if (entry.contains("reg"))
            for (const auto& [reg, sub] : entry["reg"].items())
                if (sub.contains("flags-mask"))
                    masks_[opcode + "." + reg] = sub["flags-mask"].get<uint16_t>();
    }
}

uint16_t Metadata::flags_mask(const std::string& stem) const {
    auto it = masks_.find(stem);
    // Without an entry, all 16 bits are compared.
    return it == masks_.end() ? 0xFFFF : it->second;
}

}  // namespace conformance
