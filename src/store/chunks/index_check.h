// The agreement of the index header with the index file, as the algorithm
// keeps it at every commit: the geometry that an expansion gives (capacity
// = bucketcount + bucketcount / 2, 0 <= spare <= bucketcount / 2), the
// next free slot right after the overflow slots taken (nextfree = 35 x
// (capacity - spare)), a file of at least `capacity` records, every
// overflow slot below nextfree in use and every one from it on free. A
// store that breaks any of these was damaged (or written by a run that
// ended without its commit under another program) and is refused before
// anything is written into it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/chunks/index_header.h"

namespace store {

class IndexCache;

// One line per disagreement; none for a sound store. `pidlam_length` is the
// PIDLAM file's length (0 for a file that was never written, which counts
// as 44 zero bytes).
std::vector<std::string> header_faults(const IndexHeader& header, uint32_t pidlam_length,
                                       const IndexCache& index);

}  // namespace store
