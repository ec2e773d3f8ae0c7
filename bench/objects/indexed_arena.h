// A first-fit arena of paragraphs kept in C++ (ordered free map, O(log n)
// release), standing in for the DOS's MCB chain so that the benchmark can
// show what the heap, layer 3 and layer 2 cost without the chain walks.
// It carves its blocks out of one big block obtained from the PC's DOS, so
// it has the same room as the real arena; each block also takes one
// paragraph in front of it, as an MCB would.
#pragma once

#include <cstdint>
#include <iterator>
#include <map>
#include <unordered_map>

#include "memory/services.h"

class IndexedArena : public memory::DosMemory {
public:
    IndexedArena(uint16_t first, uint16_t paragraphs) { free_[first] = paragraphs; }

    Allocation allocate(uint16_t paragraphs) override {
        const uint32_t need = uint32_t(paragraphs) + 1;
        uint16_t largest = 0;
        for (auto it = free_.begin(); it != free_.end(); ++it) {
            if (it->second >= need) {
                const uint16_t at = it->first;
                const uint16_t rest = uint16_t(it->second - need);
                free_.erase(it);
                if (rest) free_[uint16_t(at + need)] = rest;
                used_[uint16_t(at + 1)] = uint16_t(need);
                return {0, uint16_t(at + 1), 0};
            }
            if (it->second - 1 > largest) largest = uint16_t(it->second - 1);
        }
        return {8, 0, largest};
    }
    uint16_t release(uint16_t segment) override {
        auto u = used_.find(segment);
        if (u == used_.end()) return 9;
        uint32_t at = uint32_t(segment) - 1, len = u->second;
        used_.erase(u);
        auto next = free_.lower_bound(uint16_t(at));
        if (next != free_.end() && at + len == next->first) {
            len += next->second;
            next = free_.erase(next);
        }
        if (next != free_.begin()) {
            auto prev = std::prev(next);
            if (prev->first + uint32_t(prev->second) == at) {
                at = prev->first;
                len += prev->second;
                free_.erase(prev);
            }
        }
        free_[uint16_t(at)] = uint16_t(len);
        return 0;
    }

private:
    std::map<uint16_t, uint16_t> free_;
    std::unordered_map<uint16_t, uint16_t> used_;
};
