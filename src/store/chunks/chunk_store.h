// Layer 2 of the persistent store, the "Chunk Management System": the
// configuration, the three store files (heap, index, PIDLAM), the log, the
// on-disk hash index with its expansion, and the chunk transfers between
// emulated memory and the heap file. One object per run-time system.
//
// The configuration is read once, by the first opendb. While the store is
// open the index header lives here and the index and heap files are cached
// (see index_cache.h, heap_cache.h).
//
// Commits. The files change only at a commit, all at once through the
// journal (journal.h): every change since the last commit, or none of
// them, is in the files after any end of the run. A stabilise is one
// transaction (begin_transaction, then its putchunks, then commit), and
// closedb commits what is left, unless a transaction is still open there
// (a stabilise cut short): that one is rolled back instead, since the
// objects it wrote may name objects it had not written yet. opendb finishes
// or undoes whatever an earlier run left in the journal, then checks the
// header against the index file (index_check.h) and refuses a store that
// does not agree with it, before anything is written into it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "store/chunks/heap_cache.h"
#include "store/chunks/index_cache.h"
#include "store/chunks/index_header.h"
#include "store/chunks/journal.h"
#include "store/config/config.h"
#include "store/config/file_primitives.h"
#include "store/config/log_stream.h"
#include "store/pids/pid.h"
#include "store/pids/pid_entry.h"

namespace store {

constexpr const char* kConfigFile = "\\7layer.sys";
constexpr const char* kLogFile = "logfile";

// How much a commit does to survive an end of the run at any instant.
enum class Durability : uint8_t {
    // The journal, and the files committed to the disk: a commit survives a
    // killed run and a stop of the machine. The product's setting.
    Journalled,
    // Nothing is written before closedb, which writes the files and
    // commits them to the disk, without a journal: for files that are not
    // the store yet (pack's new files, which its own journal puts in place).
    Flushed,
    // Nothing is written before closedb, which writes the files as they
    // are, without a journal and without waiting for the disk (what the
    // store did before it had commits; the benchmarks' baseline).
    None,
};

class ChunkStore {
public:
    ChunkStore(platform::Memory& m, FilePrimitives& files);
    ChunkStore(const ChunkStore&) = delete;
    ChunkStore& operator=(const ChunkStore&) = delete;

    // --- open and close ---------------------------------------------------
    void opendb(const std::string& caller);
    void closedb();
    // 0 when an existing file was opened, 1 or more when it was created.
    int openorcreate(const std::string& name, uint8_t access, int16_t& handle);
    bool is_open() const { return open_; }

    // --- commits ------------------------------------------------------------
    // Opens a group of changes that only make sense together; until commit
    // a closedb rolls them back instead of committing them.
    void begin_transaction() { in_transaction_ = true; }
    // Every change since the last commit reaches the files, durably and all
    // at once; a failure rolls them all back and ends the program.
    void commit();
    // Every change since the last commit is undone, in the files and here.
    void rollback();
    void set_durability(Durability d) { durability_ = d; }
    // What the last open found and did of an earlier run's journal.
    Recovery last_recovery() const { return last_recovery_; }

    // --- the index ----------------------------------------------------------
    void readentry(int32_t position, Record& record);
    void writeentry(int32_t position, const Record& record);
    // True when the index holds the PID: its record and position are filled in.
    bool findentry(const Pid& pid, Record& record, int32_t& position);
    // True when the store is open and its index holds the PID.
    bool holds(const Pid& pid) {
        Record record;
        int32_t position = 0;
        return open_ && findentry(pid, record, position);
    }
    void insertentry(const Record& templ, uint16_t size);
    bool indexfull() const { return header_.spare() <= 0; }
    void expand();

    // --- chunk transfer (addresses are linear addresses of emulated memory) --
    void putchunk(uint32_t entry, uint32_t data, uint16_t size);
    void getchunk(const Pid& pid, uint32_t buffer, uint16_t size);
    // getchunk that gives back its error message instead of raising it.
    std::optional<std::string> try_getchunk(const Pid& pid, uint32_t buffer, uint16_t size);
    // The index record of a stored PID; a PID the index lacks ends the program.
    void diskentry(const Pid& pid, Record& record);
    // The stored size; 0 for a PID the index does not hold.
    uint16_t chunksz(const Pid& pid);

    // --- for brindle-store --------------------------------------------------
    // Opens a store that exists, as brindle-store does: the configuration
    // and the journal as opendb has them, but no file is created (a missing
    // one ends with "store file missing: NAME"), the log is left alone, and
    // the header is checked only when `verify` is set.
    void open_existing(bool verify);
    // Makes new, empty store files with the names in `settings` (for pack),
    // open without a journal or a log.
    void open_new(const Settings& settings);
    // The disagreements of the header with the index file (see index_check.h).
    std::vector<std::string> header_faults() const;
    uint32_t index_length() const { return index_.length(); }
    uint32_t heap_length() const { return heap_.length(); }
    // n bytes of the heap file at pos, into a host buffer.
    HeapCache::ReadStatus read_heap(uint32_t pos, uint8_t* out, uint32_t n) { return heap_.read(pos, out, n); }

    const Settings& settings() const { return settings_; }
    const IndexHeader& header() const { return header_; }
    FilePrimitives& files() { return files_; }

private:
    void read_configuration(const std::string& caller);
    int open_or_create(const std::string& name, uint8_t access, int16_t& handle, bool may_retry);
    void open_files(bool create, bool verify);
    void insert_record(const Record& templ, uint16_t size);
    void write_free_slots();
    void log(std::string_view text) { log_.write(text); }
    void log_transfer(const char* name, uint16_t serial, uint16_t size);
    [[noreturn]] void chunkerror(std::string_view message) { files_.chunkerror(message); }
    uint32_t chain_limit() const { return index_.length() / kEntrySize + 1; }

    // The commit's steps.
    bool changed() const;
    FileLengths committed_lengths() const;
    bool begin_journal();
    void journal_before_images();
    // The changes since the last commit into the files; "" when they are
    // there, else the error message, the changes rolled back.
    std::string write_back(Durability durability);
    void reload();
    void close_files();

    platform::Memory& m_;
    FilePrimitives& files_;

    bool config_pending_ = true;
    Settings settings_;
    bool open_ = false;
    bool logging_ = true;  // brindle-store's opens leave the log alone
    int16_t index_handle_ = -1;
    int16_t pidlam_handle_ = -1;
    int16_t heap_handle_ = -1;
    IndexHeader header_;
    IndexHeader committed_header_;  // the PIDLAM file's bytes at the last commit
    uint32_t pidlam_length_ = 0;
    IndexCache index_;
    HeapCache heap_;
    LogStream log_;
    Journal journal_;
    Durability durability_ = Durability::Journalled;
    bool in_transaction_ = false;
    Recovery last_recovery_ = Recovery::None;
    std::vector<uint8_t> transfer_;
};

}  // namespace store
