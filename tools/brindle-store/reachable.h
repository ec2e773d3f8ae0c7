// The stored objects reachable from roots, found as the collector finds
// references in memory: any 16 bytes that equal a PID the index holds
// count, at any byte position of a root file and at any position of an
// object flagged `haspids` whose 16 bytes lie inside the object; a hit
// skips the 16 bytes.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "brindle-store/session.h"

namespace brindle_store {

using PidSet = std::unordered_set<store::Pid, store::PidHash>;

// The store's roots: every record flagged `root`, and every PID of the
// index found in the host files named (a file that cannot be read is
// refused).
std::vector<store::Pid> roots(Session& session, const std::vector<std::string>& pid_files);
// Every object reachable from `from` (the roots themselves included, as
// far as the index holds them).
PidSet reachable(Session& session, const std::vector<store::Pid>& from);

}  // namespace brindle_store
