// brindle-store check: every fault of a store, one line each.
//
//   - the header against the index file (the checks opendb makes);
//   - every chain, from its bucket's primary slot: no loop, no link to a
//     place that is no overflow slot or to a free slot, every record in
//     the chain of its own bucket, no slot on two chains;
//   - every record in use on a chain, and within the capacity;
//   - no PID twice;
//   - every record's bytes inside the heap file, no two objects sharing
//     bytes, no record of size 0;
//   - no object flagged `haspids` that names, in one of its 16-byte cells,
//     a PID that looks like one of the store's own (one of its machine
//     ids, a creation time near its PIDs') but that the index lacks.
#pragma once

#include <string>
#include <vector>

#include "brindle-store/session.h"

namespace brindle_store {

std::vector<std::string> check(Session& session);

}  // namespace brindle_store
