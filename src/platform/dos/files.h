// The DOS's table of open files. A process's handle table (20 bytes in its
// PSP) holds numbers into this table; handles duplicated or inherited by a
// child share one entry, and so one host descriptor and one file position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::dos {

// The character devices DOS finds by name in any folder (devices.h).
enum class NamedDevice : uint8_t { None, Console, Null, Aux, Printer };

struct OpenFile {
    int fd = -1;           // host descriptor (for AUX and PRN: the DOS's own, -1 for nowhere)
    int stream = -1;       // 0, 1 or 2 for the host's standard streams, -1 otherwise
    NamedDevice named = NamedDevice::None;  // a device opened by its DOS name
    bool device = false;   // a character device rather than a file: a terminal, a device
                           // of the drive's folder, a named device, standard output on a pipe
    uint8_t access = 0;    // 0 read, 1 write, 2 read and write
    bool inherit = true;   // children get this handle (open mode bit 7 clear)
    bool written = false;  // written since it was opened (device information bit 6)
    bool raw = false;      // a device in raw (binary) mode (device information bit 5)
    // File position of a regular file of the drive, kept here so that a seek
    // costs no system call and reads and writes are single pread/pwrite calls.
    // Streams and devices use the descriptor's own position.
    int64_t position = 0;
    int references = 0;    // handle-table entries naming this entry
    std::string name;      // host path relative to the drive, for messages
    bool readable() const { return access == 0 || access == 2; }
    // Only descriptors opened for this entry are closed with it: the host's
    // standard streams and the DOS's AUX and PRN descriptors stay open.
    bool owns_fd() const { return stream < 0 && named == NamedDevice::None && fd >= 0; }
    bool writable() const { return access == 1 || access == 2; }
};

class FileTable {
public:
    static constexpr uint8_t kMaxEntries = 0xFE;  // FFh marks an unused handle

    FileTable() = default;
    ~FileTable();
    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;

    // Adds an entry with one reference; returns its number, or -1 when full.
    int add(const OpenFile& file);
    OpenFile* get(uint8_t number);
    void retain(uint8_t number);
    // Drops one reference; the host descriptor of a file is closed with the
    // last one (see OpenFile::owns_fd).
    void release(uint8_t number);

private:
    std::vector<OpenFile> entries_;
};

}  // namespace platform::dos
