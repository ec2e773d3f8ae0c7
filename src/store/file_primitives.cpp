// The layer-2 error routine and the DOS file primitives.
#include "store/file_primitives.h"

#include <cstdlib>

namespace store {

namespace {
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kTooManyFiles = 4;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kInvalidHandle = 6;
constexpr uint16_t kInvalidAccess = 12;
}  // namespace

// The message goes out as one string before the run-time error. The switches and tests below rely
// on this routine not returning: they have no break or return after it.
void FilePrimitives::chunkerror(std::string_view message) {
    std::string banner = " Chunk Management System reports error\n\t";
    banner += message;
    banner += "\n";
    streams_.out(banner);
    fatal_.saerror("Called from layer 2");
    std::abort();  // the run-time error routine never returns
}

// Too many open files, denied access and an invalid access mode end the program. Other failures,
// such as error 2 for a missing file, give -1 without any text, so a caller can probe for a file
// this way.
int16_t FilePrimitives::dosopen(const std::string& name, uint8_t access) {
    DosResult r = dos_.open(name, access);
    if (r.ok) return int16_t(r.value);
    switch (r.value) {
        case kTooManyFiles: chunkerror("too many files ");
        case kAccessDenied: chunkerror("file access denied");
        case kInvalidAccess:
            // to_string writes the mode as a number, 2 as "2"; appending the uint8_t itself would
            // add a control character.
            streams_.out("attempt to open file " + name + " in mode " + std::to_string(access) + "\n");
            chunkerror("invalid file access");
        default: return -1;
    }
}

// Path not found is fatal here, while dosopen returns -1 for it.
int16_t FilePrimitives::doscreate(const std::string& name) {
    DosResult r = dos_.create(name, 0);
    if (r.ok) return int16_t(r.value);
    switch (r.value) {
        case kPathNotFound:
            streams_.out(name + "\n");
            chunkerror("path not found");
        case kTooManyFiles: chunkerror("too many files ");
        case kAccessDenied: chunkerror("file access denied");
        case kInvalidAccess:
            streams_.out("attempt to open file " + name + " in mode 0\n");
            chunkerror("invalid file access");
        default: return -1;
    }
}

// The text ends in a blank, not a line end, so later output continues on the same line. The -1
// widens unchanged to the 32-bit results of dosread and doswrite.
int16_t FilePrimitives::transfer_error(uint16_t code) {
    if (code == kAccessDenied) chunkerror("file access denied");
    if (code == kInvalidHandle) chunkerror("invalid file handle");
    streams_.out("error code " + std::to_string(code) + " ");
    return -1;
}

int32_t FilePrimitives::dosread(int16_t handle, uint8_t* buffer, uint16_t count) {
    DosResult r = dos_.read(uint16_t(handle), buffer, count);
    // Zero is a success, DOS's sign for the end of the file; -1 alone means failure.
    return r.ok ? int32_t(r.value) : transfer_error(r.value);
}

int32_t FilePrimitives::doswrite(int16_t handle, const uint8_t* buffer, uint16_t count) {
    DosResult r = dos_.write(uint16_t(handle), buffer, count);
    // A short write is no error here: if 512 bytes were asked for and 100 fitted, the result is
    // 100.
    return r.ok ? int32_t(r.value) : transfer_error(r.value);
}

int16_t FilePrimitives::dosclose(int16_t handle) {
    DosResult r = dos_.close(uint16_t(handle));
    return r.ok ? 0 : transfer_error(r.value);
}

int32_t FilePrimitives::dosseek(int16_t handle, int32_t offset, SeekFrom from) {
    SeekResult r = dos_.seek(uint16_t(handle), offset, from);
    // Fails silently, even for an invalid handle, which would be fatal in a read or write.
    return r.ok ? int32_t(r.position) : -1;
}

}  // namespace store
