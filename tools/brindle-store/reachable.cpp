// Reachability over the stored objects.
#include "brindle-store/reachable.h"

#include <fstream>
#include <iterator>
#include <unordered_map>

namespace brindle_store {

namespace {

// Calls found(pid) for every PID of `known` in the bytes, the collector's way.
template <typename Found>
void scan(const std::vector<uint8_t>& bytes, const PidSet& known, Found found) {
    // Without this the subtraction below would wrap round to a huge number.
    if (bytes.size() < store::kPidSize) return;
    const size_t last = bytes.size() - store::kPidSize;
    // `last` is itself a valid start. In 20 bytes the starts 0 to 4 are tried; a hit at 2 moves on
    // to 18 and ends the scan, so hits never overlap.
    for (size_t i = 0; i <= last;) {
        const store::Pid candidate = store::Pid::from(bytes.data() + i);
        if (known.count(candidate)) {
            found(candidate);
            i += store::kPidSize;
        } else {
            ++i;
        }
    }
}

// Fills the map as well when one is given. If two records had the same PID, emplace would keep the
// first.
PidSet index_pids(Session& session, std::unordered_map<store::Pid, store::Record, store::PidHash>* records) {
    PidSet pids;
    for (const Located& l : session.records()) {
        pids.insert(l.record.pid());
        if (records) records->emplace(l.record.pid(), l.record);
    }
    return pids;
}

}  // namespace

// The list may name a PID more than once, for instance when it is both flagged and found in a
// file; reachable sorts that out with its set.
std::vector<store::Pid> roots(Session& session, const std::vector<std::string>& pid_files) {
    std::vector<store::Pid> found;
    for (const Located& l : session.records())
        if (l.record.flags() & store::kFlagRoot) found.push_back(l.record.pid());
    const PidSet known = index_pids(session, nullptr);
    for (const std::string& name : pid_files) {
        std::ifstream in(name, std::ios::binary);
        if (!in) throw Refused("cannot read " + name);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        scan(bytes, known, [&](const store::Pid& p) { found.push_back(p); });
    }
    return found;
}

PidSet reachable(Session& session, const std::vector<store::Pid>& from) {
    std::unordered_map<store::Pid, store::Record, store::PidHash> records;
    const PidSet known = index_pids(session, &records);
    PidSet reached;
    std::vector<store::Pid> work;
    // A PID joins the work list only when first reached, so objects that name each other do not
    // loop: if A holds B and B holds A, each is scanned once.
    auto reach = [&](const store::Pid& p) {
        if (known.count(p) && reached.insert(p).second) work.push_back(p);
    };
    for (const store::Pid& p : from) reach(p);
    while (!work.empty()) {
        // The lookup cannot fail, because `reach` lets in only PIDs of the index, and the map was
        // filled along with that set.
        const store::Record r = records.at(work.back());
        work.pop_back();
        // An object without this flag is kept as reached, but its bytes are not searched. The same
        // holds for one whose bytes cannot be read.
        if (!(r.flags() & store::kFlagHaspids)) continue;
        if (auto bytes = session.bytes(r)) scan(*bytes, known, reach);
    }
    return reached;
}

}  // namespace brindle_store
