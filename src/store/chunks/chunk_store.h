// Layer 2 of the persistent store, the "Chunk Management System": the
// configuration, the three store files (heap, index, PIDLAM), the log, the
// on-disk hash index with its expansion, and the chunk transfers between
// emulated memory and the heap file. One object per run-time system.
//
// The configuration is read once, by the first opendb. While the store is
// open the index header lives here and reaches the PIDLAM file at closedb;
// the index and heap files are cached (see index_cache.h, heap_cache.h) and
// hold exactly their uncached bytes whenever the store is closed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "store/chunks/heap_cache.h"
#include "store/chunks/index_cache.h"
#include "store/chunks/index_header.h"
#include "store/config/config.h"
#include "store/config/file_primitives.h"
#include "store/config/log_stream.h"
#include "store/pids/pid.h"
#include "store/pids/pid_entry.h"

namespace store {

constexpr const char* kConfigFile = "\\7layer.sys";
constexpr const char* kLogFile = "logfile";

class ChunkStore {
public:
    ChunkStore(platform::Memory& m, FilePrimitives& files) : m_(m), files_(files) {}
    ChunkStore(const ChunkStore&) = delete;
    ChunkStore& operator=(const ChunkStore&) = delete;

    // --- open and close ---------------------------------------------------
    void opendb(const std::string& caller);
    void closedb();
    // 0 when an existing file was opened, 1 or more when it was created.
    int openorcreate(const std::string& name, uint8_t access, int16_t& handle);
    bool is_open() const { return open_; }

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
    // The index record of a stored PID; a PID the index lacks ends the program.
    void diskentry(const Pid& pid, Record& record);
    // The stored size; 0 for a PID the index does not hold.
    uint16_t chunksz(const Pid& pid);

    const Settings& settings() const { return settings_; }
    const IndexHeader& header() const { return header_; }
    FilePrimitives& files() { return files_; }

private:
    void read_configuration(const std::string& caller);
    int open_or_create(const std::string& name, uint8_t access, int16_t& handle, bool may_retry);
    void insert_record(const Record& templ, uint16_t size);
    void write_free_slots();
    void log(std::string_view text) { log_.write(text); }
    void log_transfer(const char* name, uint16_t serial, uint16_t size);
    [[noreturn]] void chunkerror(std::string_view message) { files_.chunkerror(message); }
    uint32_t chain_limit() const { return index_.length() / kEntrySize + 1; }

    platform::Memory& m_;
    FilePrimitives& files_;

    bool config_pending_ = true;
    Settings settings_;
    bool open_ = false;
    bool keep_index_image_ = false;  // set while an expansion closes and reopens
    int16_t index_handle_ = -1;
    int16_t pidlam_handle_ = -1;
    int16_t heap_handle_ = -1;
    IndexHeader header_;
    IndexCache index_;
    HeapCache heap_;
    LogStream log_;
    std::vector<uint8_t> transfer_;
};

}  // namespace store
