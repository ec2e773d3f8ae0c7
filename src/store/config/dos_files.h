// The DOS file services by handle that layer 2 is built on, with DOS's own
// error codes. The host implements it over the PC's DOS (paths resolve
// inside drive C:), tests over files of their own with errors on demand.
#pragma once

#include <cstdint>
#include <string>

namespace store {

struct DosResult {
    bool ok = false;
    uint16_t value = 0;  // the handle or byte count on success, the DOS error code on failure
};

struct SeekResult {
    bool ok = false;
    uint32_t position = 0;  // the new position on success
    uint16_t error = 0;     // the DOS error code on failure
};

enum class SeekFrom : uint8_t { Start = 0, Current = 1, End = 2 };

// Access modes of the DOS open.
constexpr uint8_t kReadOnly = 0;
constexpr uint8_t kReadWrite = 2;

class DosFiles {
public:
    virtual ~DosFiles() = default;
    virtual DosResult open(const std::string& path, uint8_t access) = 0;      // 3Dh
    virtual DosResult create(const std::string& path, uint16_t attribute) = 0;  // 3Ch
    virtual DosResult read(uint16_t handle, uint8_t* buffer, uint16_t count) = 0;         // 3Fh
    virtual DosResult write(uint16_t handle, const uint8_t* buffer, uint16_t count) = 0;  // 40h
    virtual DosResult close(uint16_t handle) = 0;                             // 3Eh
    virtual SeekResult seek(uint16_t handle, int32_t offset, SeekFrom from) = 0;  // 42h
    virtual DosResult remove(const std::string& path) = 0;                    // 41h
    // Renames a file; DOS refuses when `to` exists (error 5).
    virtual DosResult rename(const std::string& from, const std::string& to) = 0;  // 56h
    // Makes everything written through the handle durable on the disk.
    virtual DosResult commit(uint16_t handle) = 0;                            // 68h
    // Binary output for a handle: its bytes reach the host exactly as they
    // are, line ends too. Services without text translation take it as done.
    virtual DosResult set_binary(uint16_t, bool) { return {true, 0}; }
};

}  // namespace store
