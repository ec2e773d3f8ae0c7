// The commands of brindle-store, each on the store of the current folder,
// writing to `out`; each returns the program's exit status.
//
//   init               a 7layer.sys for a new store
//   info               the configuration, the index geometry, the counts,
//                      the heap file's size and how much of it no record uses
//   list               one line per index record
//   dump PID           one object, decoded by its kind
//   check              one line per fault; status 0 only when there is none
//   pack [--reachable [FILE...]]
//                      the heap file with only what records use (or only
//                      the objects reachable from the roots and the PIDs
//                      held in the FILEs)
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brindle_store {

// Exit statuses.
constexpr int kOk = 0;
constexpr int kFaults = 1;   // check found faults, or the store or the request was refused
constexpr int kUsage = 2;
constexpr int kInUse = 3;    // another program holds the store

int run_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace brindle_store
