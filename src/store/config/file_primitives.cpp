// The layer-2 error routine and the DOS file primitives.
#include "store/config/file_primitives.h"

#include "platform/dos/errors.h"

namespace store {

using platform::dos::kAccessDenied;
using platform::dos::kInvalidAccess;
using platform::dos::kInvalidHandle;
using platform::dos::kPathNotFound;
using platform::dos::kTooManyOpenFiles;

// The cases need no break because chunkerror never returns. A code not listed, such as 2 for a
// missing file, ends in the default and gives -1, which the caller must test before using the
// handle.
int16_t FilePrimitives::dosopen(const std::string& name, uint8_t access) {
    DosResult r = dos_.open(name, access);
    if (r.ok) return int16_t(r.value);
    switch (r.value) {
        case kTooManyOpenFiles: chunkerror("too many files ");
        case kAccessDenied: chunkerror("file access denied");
        case kInvalidAccess:
            // Printed first, since nothing after chunkerror runs.
            out_.printf("attempt to open file %s in mode %u\n", name.c_str(), unsigned(access));
            chunkerror("invalid file access");
        default: return -1;
    }
}

// Unlike dosopen, a missing directory is fatal here and its name is printed first. Attribute 0
// makes an ordinary file, and DOS empties a file that already exists.
int16_t FilePrimitives::doscreate(const std::string& name) {
    DosResult r = dos_.create(name, 0);
    if (r.ok) return int16_t(r.value);
    switch (r.value) {
        case kPathNotFound:
            out_.printf("%s\n", name.c_str());
            chunkerror("path not found");
        case kTooManyOpenFiles: chunkerror("too many files ");
        case kAccessDenied: chunkerror("file access denied");
        case kInvalidAccess:
            out_.printf("attempt to open file %s in mode 0\n", name.c_str());
            chunkerror("invalid file access");
        default: return -1;
    }
}

// Shared by read, write, close and commit: two codes end the program, any other leaves its number
// on standard output without a line end and gives -1.
int16_t FilePrimitives::transfer_error(uint16_t code) {
    if (code == kAccessDenied) chunkerror("file access denied");
    if (code == kInvalidHandle) chunkerror("invalid file handle");
    out_.printf("error code %u ", unsigned(code));
    return -1;
}

int32_t FilePrimitives::dosread(int16_t handle, uint8_t* buffer, uint16_t count) {
    DosResult r = dos_.read(uint16_t(handle), buffer, count);
    // The 32-bit result keeps a count of 0xFFFF as 65535, distinct from -1.
    return r.ok ? int32_t(r.value) : transfer_error(r.value);
}

int32_t FilePrimitives::doswrite(int16_t handle, const uint8_t* buffer, uint16_t count) {
    DosResult r = dos_.write(uint16_t(handle), buffer, count);
    // A count below the one asked for, as DOS gives on a full disk, comes back as success, so
    // callers must compare it.
    return r.ok ? int32_t(r.value) : transfer_error(r.value);
}

int16_t FilePrimitives::dosclose(int16_t handle) {
    DosResult r = dos_.close(uint16_t(handle));
    return r.ok ? 0 : transfer_error(r.value);
}

int16_t FilePrimitives::doscommit(int16_t handle) {
    DosResult r = dos_.commit(uint16_t(handle));
    return r.ok ? 0 : transfer_error(r.value);
}

int32_t FilePrimitives::dosseek(int16_t handle, int32_t offset, SeekFrom from) {
    SeekResult r = dos_.seek(uint16_t(handle), offset, from);
    // A refused seek skips transfer_error: nothing is printed and no code is fatal.
    return r.ok ? int32_t(r.position) : -1;
}

}  // namespace store
