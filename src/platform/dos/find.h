// The directory search of functions 4Eh (find first) and 4Fh (find next):
// names matching a template with wildcards, filtered by attributes, written
// into a DTA in emulated memory.
//
// A folder's entries are the host names that are valid DOS names (8+3,
// upper-cased; longer names cannot be named by DOS programs and are not
// shown; names that differ only in case are shown once), in the order of
// their FCB names, with "." and ".." first in a subfolder. Find next goes
// on after the name the DTA holds, so entries deleted or added meanwhile
// never make it skip or repeat one. Everything the search needs is in the
// DTA: a program may run several searches in several DTAs at once.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/drive.h"
#include "platform/dos/fcb.h"
#include "platform/memory.h"

namespace platform::dos {

class FileSearch {
public:
    FileSearch(Memory& memory, const Drive& drive) : memory_(memory), drive_(drive) {}

    // Errors: 3 when the folder is not there, 18 when nothing matches.
    uint16_t first(std::string_view dos_pattern, uint8_t attributes, FarPtr dta);
    // Error 18 at the end, or for a DTA no search has filled.
    uint16_t next(FarPtr dta);

private:
    struct Entry {
        int rank;  // 0 for ".", 1 for "..", 2 for the others: the order they come in
        FcbName fcb;
        std::string host;  // the host name
        bool operator<(const Entry& o) const { return rank != o.rank ? rank < o.rank : fcb < o.fcb; }
    };

    // Lists folder `number` into listing_ unless the listing is of that
    // folder and the folder has not changed since (`fresh` lists anyway).
    uint16_t list(uint16_t number, bool fresh);
    // The first entry from `from` on that matches, into the DTA.
    uint16_t search_from(size_t from, FarPtr dta);
    uint16_t folder_number(const std::string& relative);

    Memory& memory_;
    const Drive& drive_;
    std::vector<std::string> folders_;  // host folders searched, relative to the top
    struct {
        uint16_t folder = 0xFFFF;
        timespec changed{};
        std::vector<Entry> entries;
    } listing_;
};

}  // namespace platform::dos
