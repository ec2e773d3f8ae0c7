// The commands' output.
#include "brindle-store/commands.h"

#include <algorithm>
#include <cstdio>

#include "brindle-store/check.h"
#include "brindle-store/decode.h"
#include "brindle-store/init.h"
#include "brindle-store/pack.h"
#include "brindle-store/pid_argument.h"
#include "brindle-store/session.h"

namespace brindle_store {

namespace {

constexpr const char* kUsageText =
    "usage: brindle-store [-C FOLDER] COMMAND\n"
    "  init                          make a 7layer.sys for a new store here\n"
    "  info                          the configuration, index geometry, counts and heap use\n"
    "  list                          one line per index record\n"
    "  dump PID                      one object (PID as list shows it, or 32 hex digits)\n"
    "  check                         every fault, one per line; exit status 0 when clean\n"
    "  pack [--reachable [FILE...]]  rewrite the heap with only what records use (or only\n"
    "                                the objects reachable from the roots and the PIDs in FILEs)\n";

// A note on what opening the store did of an earlier run's journal.
void say_recovery(Session& s, std::ostream& err) {
    // Goes to err, so that out carries only the command's own output.
    switch (s.store().last_recovery()) {
        case store::Recovery::None: break;
        case store::Recovery::RolledBack:
            err << "brindle-store: a run that ended before its commit left a journal: its changes were undone\n";
            break;
        case store::Recovery::PackFinished: err << "brindle-store: a pack cut short was finished\n"; break;
        case store::Recovery::PackDropped:
            err << "brindle-store: the new files of a pack that never committed were removed\n";
            break;
    }
}

// Heap bytes that no record's object covers.
uint64_t unused_heap(Session& s, const std::vector<Located>& records) {
    // Measures the union of the records' spans and takes it from the heap length, so bytes shared
    // by two records count once.
    std::vector<std::pair<int64_t, int64_t>> spans;
    const int64_t heap = s.store().heap_length();
    for (const Located& l : records) {
        // Clamping both ends keeps a record that points outside the file from counting bytes that
        // are not there. It also keeps `used` at or below `heap`, so the unsigned result cannot
        // wrap.
        const int64_t from = std::clamp<int64_t>(l.record.where(), 0, heap);
        const int64_t to = std::clamp<int64_t>(int64_t(l.record.where()) + l.record.size(), 0, heap);
        if (from < to) spans.push_back({from, to});
    }
    std::sort(spans.begin(), spans.end());
    int64_t used = 0, reached = 0;
    for (auto [from, to] : spans) {
        // Starts each span where the earlier ones ended. With a heap of 100 and spans 0-40, 30-60
        // and 80-90, this adds 40, 20 and 10, leaving 30 unused.
        from = std::max(from, reached);
        if (to > from) used += to - from;
        // The maximum matters for a span inside another: after 0-50, the span 10-20 must not pull
        // `reached` back to 20.
        reached = std::max(reached, to);
    }
    return uint64_t(heap - used);
}

int info(Session& s, std::ostream& out) {
    const store::Settings& c = s.store().settings();
    const store::IndexHeader& h = s.store().header();
    const std::vector<Located> records = s.records();
    size_t objects = 0, roots = 0, overflow = 0;
    for (const Located& l : records) {
        // The comparisons add 0 or 1, so one pass makes all three counts.
        objects += l.record.size() > 0;
        roots += (l.record.flags() & store::kFlagRoot) != 0;
        // Primary slots fill the first bucketcount() entries, so a position at or past their end
        // is an overflow slot.
        overflow += l.position >= h.bucketcount() * int32_t(store::kEntrySize);
    }
    char id[32];
    std::snprintf(id, sizeof id, "%x %x %x", c.machine_id[0], c.machine_id[1], c.machine_id[2]);
    out << "store in " << s.folder() << "\n"
        << "configuration  INDEXFILE=" << c.index_file << " HEAPFILE=" << c.heap_file
        << " PIDLAMFILE=" << c.pidlam_file << " NEWINDEX=" << c.new_index << " OLDINDEX=" << c.old_index
        << " MACHINEID=" << id << "\n"
        << "index          capacity " << h.capacity() << ", buckets " << h.bucketcount() << ", spare " << h.spare()
        << ", next free " << h.nextfree() << "; index file " << s.store().index_length() << " bytes\n"
        << "records        " << records.size() << " in use (" << overflow << " in overflow slots), " << objects
        << " objects with bytes, " << roots << " roots\n"
        << "heap file      " << s.store().heap_length() << " bytes, " << unused_heap(s, records)
        << " of them used by no record\n";
    return kOk;
}

int list(Session& s, std::ostream& out) {
    char line[160];
    // The heading and the rows must keep the same widths. The attr column is five characters in
    // both: a space and %4s here, three spaces and two hex digits below.
    std::snprintf(line, sizeof line, "%-56s %6s %10s %4s  %s\n", "pid", "size", "position", "attr", "flags");
    out << line;
    for (const Located& l : s.records()) {
        // snprintf stops at the buffer's size, and a row cut short would lose its newline, so
        // wider columns need a larger `line`.
        std::snprintf(line, sizeof line, "%-56s %6u %10d   %02x  %s\n", store::pidtext(l.record.pid()).c_str(),
                      unsigned(l.record.size()), int(l.record.where()), l.record.attr(),
                      flags_text(l.record.flags()).c_str());
        out << line;
    }
    return kOk;
}

int dump_command(Session& s, const std::string& argument, std::ostream& out) {
    // An argument that does not parse and a PID that is not in the store get different messages,
    // but both are thrown as Refused and end in run_command with kFaults.
    const auto pid = parse_pid(argument);
    if (!pid) throw Refused("not a PID: \"" + argument + "\" (give it as list shows it, or as 32 hex digits)");
    const auto record = s.find(*pid);
    if (!record) throw Refused("the store holds no object " + store::pidtext(*pid));
    dump(s, *record, out);
    return kOk;
}

int check_command(Session& s, std::ostream& out) {
    // check() returns its findings rather than throwing, so the exit status is decided here by
    // whether the list is empty.
    const std::vector<std::string> faults = check(s);
    for (const std::string& f : faults) out << f << "\n";
    if (faults.empty()) {
        out << "sound: " << s.records().size() << " records, " << s.store().heap_length() << " heap bytes\n";
        return kOk;
    }
    out << faults.size() << (faults.size() == 1 ? " fault\n" : " faults\n");
    return kFaults;
}

int pack_command(Session& s, const std::vector<std::string>& args, std::ostream& out) {
    bool reachable = false;
    std::vector<std::string> files;
    // The option counts only as the first argument; after it everything is a file name, even a
    // second --reachable. So "pack a" is refused, and "pack --reachable a b" takes two files. All
    // arguments are judged before pack() runs, so a refusal comes before any rewriting.
    for (size_t i = 1; i < args.size(); ++i) {
        if (i == 1 && args[i] == "--reachable")
            reachable = true;
        else if (reachable)
            files.push_back(args[i]);
        else
            throw Refused("pack takes --reachable and the files of PIDs after it, not \"" + args[i] + "\"");
    }
    const Packed p = pack(s, reachable, files);
    out << "packed: heap " << p.heap_before << " -> " << p.heap_after << " bytes, " << p.kept << " objects kept";
    if (reachable) out << ", " << p.dropped << " unreachable dropped";
    out << "\n";
    return kOk;
}

}  // namespace

// Checks the command line before touching the store, opens one Session for whichever command was
// asked for, and turns the exceptions caught below into a message on err and an exit status. Other
// exceptions reach the caller.
int run_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsageText;
        return kUsage;
    }
    const std::string& command = args[0];
    const bool known = command == "init" || command == "info" || command == "list" || command == "dump" ||
                       command == "check" || command == "pack";
    // dump takes exactly one argument and pack any number, which pack_command judges later; the
    // rest take none.
    if (!known || (command == "dump" && args.size() != 2) ||
        (command != "dump" && command != "pack" && args.size() != 1)) {
        err << kUsageText;
        return kUsage;
    }
    try {
        // init comes before the Session because it makes the configuration of a new store and
        // needs none opened.
        if (command == "init") {
            init(".");
            out << "made 7layer.sys\n";
            return kOk;
        }
        // check opens the store AsItIs because its purpose is to list faults, the header's
        // included; the other commands ask for a Verified one.
        Session s(".", command == "check" ? Session::Open::AsItIs : Session::Open::Verified);
        // Opening the store is what recovers it, so the note can be given only now, and it comes
        // ahead of the command's output.
        say_recovery(s, err);
        if (command == "info") return info(s, out);
        if (command == "list") return list(s, out);
        if (command == "dump") return dump_command(s, args[1], out);
        if (command == "check") return check_command(s, out);
        return pack_command(s, args, out);
    } catch (const InUse& e) {
        err << "brindle-store: " << e.what() << "\n";
        return kInUse;
    } catch (const StoreError& e) {
        // The message is written as it stands, with no prefix or newline added. The hint below
        // depends on the words "store damaged" in it, so rewording that message would silence the
        // hint.
        err << e.what();
        if (std::string(e.what()).find("store damaged") != std::string::npos)
            err << "brindle-store: brindle-store check lists the faults\n";
        return kFaults;
    } catch (const Refused& e) {
        err << "brindle-store: " << e.what() << "\n";
        return kFaults;
    }
}

}  // namespace brindle_store
