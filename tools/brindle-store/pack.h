// brindle-store pack: the heap file rewritten with only the bytes that
// records use (with `reachable`, only the objects reachable from the
// roots), in the store's own formats: a fresh store is made beside the old
// one (each file's name with ".new"), by the store's own putchunk, in the
// order of the old heap positions, and committed to the disk; then the
// pack's journal puts the new files in the old ones' places. A pack killed
// at any moment leaves either the old store or the new one (the next open
// finishes or drops it). Only a sound store is packed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brindle-store/session.h"

namespace brindle_store {

struct Packed {
    uint32_t heap_before = 0;
    uint32_t heap_after = 0;
    size_t kept = 0;
    size_t dropped = 0;
};

// The session's store is closed afterwards.
Packed pack(Session& session, bool reachable_only, const std::vector<std::string>& pid_files);

}  // namespace brindle_store
