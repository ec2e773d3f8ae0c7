// Opening a store for brindle-store.
#include "brindle-store/session.h"

#include <filesystem>

namespace brindle_store {

namespace {

// Opens the store of a host folder through an emulated PC whose drive C is that folder, and gives
// the other commands its records and bytes. What the store's code writes is gathered in one buffer
// shared by Captured and Throwing: a fatal error turns it into a StoreError, and otherwise
// take_messages hands it out. The constructor checks for a configuration, takes the lock and opens
// the store, in that order.
platform::PcConfig pc_in(const std::string& folder) {
    platform::PcConfig config;
    config.drive_c = folder;
    config.terminal.off = true;
    return config;
}

// Text-mode line ends back to the host's.
std::string without_returns(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

}  // namespace

bool Session::Captured::write(uint16_t, const uint8_t* bytes, size_t n) {
    text.append(reinterpret_cast<const char*>(bytes), n);
    return true;
}

// Must not return, so it throws through the store's code. The buffer is emptied first, so the same
// lines do not show up again in take_messages; `message` is used only when nothing was captured.
void Session::Throwing::saerror(const std::string& message) {
    std::string lines = without_returns(captured.text);
    captured.text.clear();
    throw StoreError(lines.empty() ? message : lines);
}

// Uses a PC of its own that ends with the call; neither the lock nor the store is touched.
bool has_configuration(const std::string& folder) {
    platform::Pc pc(pc_in(folder));
    pc.dos().create_host_process({}, "BRINDLE-STORE");
    return pc.dos().attributes(store::kConfigFile).ok();
}

// Members are built in the order the class declares them, and later ones use earlier ones: files_
// needs dos_, out_ and fatal_, and store_ needs pc_ and files_. Keep that order when adding
// members.
Session::Session(const std::string& folder, Open how)
    : folder_(std::filesystem::weakly_canonical(folder).string()),
      pc_(pc_in(folder)),
      dos_(pc_.dos()),
      files_(dos_, out_, fatal_),
      store_(pc_.machine().memory(), files_) {
    pc_.dos().create_host_process({}, "BRINDLE-STORE");
    if (!pc_.dos().attributes(store::kConfigFile).ok())
        throw Refused("no store in " + folder_ + ": it has no 7layer.sys (brindle-store init makes one)");
    // An empty string means the lock was taken; otherwise it says who holds the store.
    if (const std::string held = lock_.acquire(folder, "brindle-store"); !held.empty())
        throw InUse("the store in " + folder_ + " is " + held + "; try again when it has ended");
    // If this throws, the destructor does not run, but the members are still destroyed, lock_
    // among them.
    store_.open_existing(how == Open::Verified);
}

Session::~Session() { close(); }

void Session::close() {
    // The destructor calls this as well, so after pack has closed the store closedb runs a second
    // time. An exception leaving a destructor would end the program.
    try {
        store_.closedb();
    } catch (const StoreError&) {
        // Nothing was changed: a failed close loses nothing.
    }
}

std::string Session::take_messages() {
    std::string lines = without_returns(captured_.text);
    captured_.text.clear();
    return lines;
}

std::vector<Located> Session::records() {
    std::vector<Located> all;
    // The division drops an incomplete entry at the end of the index file.
    const uint32_t slots = store_.index_length() / store::kEntrySize;
    for (uint32_t slot = 0; slot < slots; ++slot) {
        Located l;
        l.position = int32_t(slot * store::kEntrySize);
        store_.readentry(l.position, l.record);
        if (!l.record.dead()) all.push_back(l);
    }
    return all;
}

std::optional<store::Record> Session::find(const store::Pid& pid) {
    store::Record r;
    int32_t at = 0;
    if (!store_.findentry(pid, r, at)) return std::nullopt;
    return r;
}

std::optional<std::vector<uint8_t>> Session::bytes(const store::Record& record) {
    std::vector<uint8_t> b(record.size());
    // A negative position is refused before the cast, which would turn it into a very large
    // offset.
    if (record.where() < 0 ||
        store_.read_heap(uint32_t(record.where()), b.data(), record.size()) != store::HeapCache::ReadStatus::Ok)
        return std::nullopt;
    return b;
}

}  // namespace brindle_store
