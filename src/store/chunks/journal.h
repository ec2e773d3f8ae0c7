// The store's journal: the file "\7layer.jnl" beside the configuration,
// which makes every commit of the store all or nothing.
//
// A rollback journal holds the before-images of what a commit is about to
// overwrite in place (index pages, the PIDLAM header, heap bytes) and the
// three files' lengths at the last commit. It reaches the disk before the
// first of those bytes is overwritten; once every file of the commit has
// reached the disk, it is emptied and removed. Whoever opens the store
// next and finds it (the run was killed or the machine stopped in
// between) writes the before-images back and cuts the files to their
// committed lengths: the store is as the last commit left it.
//
// A replace journal is pack's: the new files lie beside the old ones
// (each name with ".new" added) and have reached the disk; the journal
// names which of them replace the old ones. Whoever finds it finishes the
// renaming. New files without a replace journal are a pack that never
// committed: they are removed.
//
// Layout (little-endian), docs/store-format.md:
//   header   0-7 magic "7LJOURN\x01"  8 kind (1 rollback, 2 replace)
//            12-15 salt  16-19 index length (replace: the files replaced,
//            one bit each)  20-23 PIDLAM length  24-27 heap length
//            28-31 checksum of bytes 0-27
//   entries  (rollback only) 0 file (1 index, 2 PIDLAM, 3 heap)
//            4-7 position  8-11 byte count n  12-15 checksum  16.. n bytes
// An entry whose checksum fails ends the journal: it was being written
// when the run ended, so nothing it covers had been overwritten yet.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/config/config.h"
#include "store/config/file_primitives.h"

namespace store {

constexpr const char* kJournalFile = "\\7layer.jnl";
// Added to a store file's name for the file pack writes beside it.
constexpr const char* kPackSuffix = ".new";

enum class StoreFile : uint8_t { Index = 1, Pidlam = 2, Heap = 3 };

// The three store files' lengths at the last commit.
struct FileLengths {
    uint32_t index = 0;
    uint32_t pidlam = 0;
    uint32_t heap = 0;
};

// What opening the store found of an earlier run.
enum class Recovery : uint8_t {
    None,           // no journal: the last run ended with a commit
    RolledBack,     // a run's uncommitted changes were undone
    PackFinished,   // a pack's renaming was finished
    PackDropped,    // the new files of a pack that never committed were removed
};

class Journal {
public:
    explicit Journal(FilePrimitives& files) : files_(files) {}

    enum class Outcome : uint8_t { Ok, WriteFailed, CommitFailed };

    // --- a rollback journal for the changes since the last commit ---------
    bool begun() const { return handle_ >= 0; }
    // Creates the journal with the committed lengths (once per commit);
    // false when it cannot be written.
    bool begin(const FileLengths& committed);
    // Adds the before-image of n bytes at pos of a file (buffered).
    void add(StoreFile file, uint32_t pos, const uint8_t* bytes, uint32_t n);
    // Writes what add() collected and makes the journal durable: only then
    // may the bytes it covers be overwritten.
    Outcome sync();
    // The commit is complete: the journal is emptied, made durable, removed.
    void finish();
    // Writes the before-images back through the open store files (the
    // handles, -1 where a file is not open) and cuts them to the committed
    // lengths, then finishes. For a commit that failed half way.
    void roll_back(const std::array<int16_t, 3>& handles);

    // --- pack ----------------------------------------------------------------
    // The new files named in `replaced` (one bit per StoreFile) have reached
    // the disk beside the old ones: the replace journal commits the pack,
    // and the renaming follows at once.
    static void replace(FilePrimitives& files, const Settings& settings, uint8_t replaced);

    // --- at open ---------------------------------------------------------------
    // Brings the store files named by `settings` to their last committed
    // state if a journal says they are not.
    static Recovery recover(FilePrimitives& files, const Settings& settings);

    static std::string pack_name(const std::string& name) { return name + kPackSuffix; }
    static const std::string& file_name(const Settings& s, StoreFile f);
    static constexpr uint8_t bit(StoreFile f) { return uint8_t(1u << uint8_t(f)); }

private:
    bool write(const uint8_t* bytes, uint32_t n);

    FilePrimitives& files_;
    int16_t handle_ = -1;
    uint32_t salt_ = 0;
    FileLengths lengths_;
    std::vector<uint8_t> buffer_;
};

}  // namespace store
