// File functions by DOS path and by handle of the current process. Each
// call is one or two host system calls on the file's descriptor; handles
// 0 to 2, while they are devices, go through the console objects instead.
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/devices.h"
#include "platform/dos/dos.h"

namespace platform::dos {

namespace {

// at < 0: at the descriptor's own position; else at that offset.
ssize_t read_some(int fd, uint8_t* out, size_t n, int64_t at) {
    // A read broken off by a signal is tried again. A short count or 0 at the end of the file goes
    // back as it is, and on -1 errno is still set for the caller.
    for (;;) {
        ssize_t r = at < 0 ? ::read(fd, out, n) : ::pread(fd, out, n, off_t(at));
        if (r >= 0 || errno != EINTR) return r;
    }
}

// One host write may take fewer bytes than asked, so this repeats until all are written. For 1000
// bytes at offset 200, a first write of 600 is followed by one of 400 at offset 800. An error
// after some progress returns the partial count; -1 means that nothing was written.
ssize_t write_all(int fd, const uint8_t* in, size_t n, int64_t at) {
    size_t done = 0;
    while (done < n) {
        ssize_t w = at < 0 ? ::write(fd, in + done, n - done)
                           : ::pwrite(fd, in + done, n - done, off_t(at + int64_t(done)));
        if (w < 0) {
            if (errno == EINTR) continue;
            return done > 0 ? ssize_t(done) : -1;
        }
        if (w == 0) break;
        done += size_t(w);
    }
    return ssize_t(done);
}

// Regular files of the drive keep their position in the open-file entry.
bool tracked(const OpenFile& f) { return f.stream < 0 && !f.device; }


}  // namespace

// Segment 0 stands for no process. That is a mistake of the C++ caller and not of the DOS program,
// so it throws instead of returning a DOS error. Functions that have passed through here, mostly
// by way of file_number, then use current_psp_ directly.
uint16_t Dos::process_psp() const {
    if (current_psp_ == 0) throw std::logic_error("DOS file function without a current process");
    return current_psp_;
}

// Goes from a handle to an open-file number through the handle table in emulated memory, which the
// PSP locates by a far pointer and a count. The byte found there is an index into files_, and it
// is checked for a real entry because the table is ordinary memory that a program can write to.
// After success, files_.get on the result is not null.
Result<uint8_t> Dos::file_number(uint16_t handle) {
    const uint16_t psp = process_psp();
    const Memory& m = machine_.memory();
    if (handle >= m.read16(psp, psp::kHandleCount)) return Result<uint8_t>::failure(kInvalidHandle);
    const FarPtr table = m.read_far(psp, psp::kHandlePointer);
    const uint8_t n = m.read8(table.seg, uint16_t(table.off + handle));
    if (n == psp::kUnusedHandle || files_.get(n) == nullptr) return Result<uint8_t>::failure(kInvalidHandle);
    return {n, kOk};
}

// Only finds the lowest unused slot and does not reserve it: the caller must write the table byte
// before anyone searches again. Slot 254 is the highest it can return.
Result<uint16_t> Dos::free_handle_slot() {
    const uint16_t psp = process_psp();
    const Memory& m = machine_.memory();
    const FarPtr table = m.read_far(psp, psp::kHandlePointer);
    const uint16_t count = m.read16(psp, psp::kHandleCount);
    for (uint16_t h = 0; h < count && h < 255; ++h)
        if (m.read8(table.seg, uint16_t(table.off + h)) == psp::kUnusedHandle) return {h, kOk};
    return Result<uint16_t>::failure(kTooManyOpenFiles);
}

// The open-file entry is made before the handle table is touched, so when files_ is full the slot
// stays unused. The slot must come from free_handle_slot, as it is not checked again here.
Result<uint16_t> Dos::install_handle(const OpenFile& file, uint16_t slot) {
    const int n = files_.add(file);
    if (n < 0) {
        ::close(file.fd);
        return Result<uint16_t>::failure(kTooManyOpenFiles);
    }
    const FarPtr table = machine_.memory().read_far(current_psp_, psp::kHandlePointer);
    machine_.memory().write8(table.seg, uint16_t(table.off + slot), uint8_t(n));
    return {slot, kOk};
}

// AUX and PRN use descriptors that belong to the Dos object, while CON and NUL get -1. Reading and
// writing must therefore look at `named` before they use fd.
OpenFile Dos::named_device(NamedDevice d, uint8_t access) const {
    OpenFile f;
    f.named = d;
    f.device = true;
    f.fd = d == NamedDevice::Aux ? aux_fd_ : d == NamedDevice::Printer ? printer_fd_ : -1;
    f.access = access;
    f.name = d == NamedDevice::Console ? "CON" : d == NamedDevice::Null ? "NUL" : d == NamedDevice::Aux ? "AUX" : "PRN";
    return f;
}

// The common path of open, create and create_new. `flags` is for the host and `access` is the DOS
// code kept in the entry for later checks, so the two must agree. The handle slot is sought first:
// with a full table the call fails before a file is created or emptied.
Result<uint16_t> Dos::open_resolved(std::string_view dos_path, int flags, uint8_t access, bool create) {
    using R = Result<uint16_t>;
    Result<uint16_t> slot = free_handle_slot();
    if (!slot.ok()) return slot;
    Result<ResolvedPath> path = drive_.resolve(dos_path);
    if (!path.ok()) return R::failure(path.error);
    // A device name in an existing folder is the device, whatever the folder holds.
    if (const NamedDevice d = device_named(path.value.name); d != NamedDevice::None)
        return install_handle(named_device(d, access), slot.value);
    if (path.value.name.empty()) return R::failure(kAccessDenied);  // the top folder
    if (!create && !path.value.exists) return R::failure(kFileNotFound);
    // This test gives the DOS error for a name already found. O_EXCL also stays in the flags, so
    // the host still refuses a file that appears between the lookup and the open.
    if ((flags & O_EXCL) && path.value.exists) return R::failure(kFileExists);
    // Non-blocking for the open itself, so a FIFO on the drive cannot hang
    // it. Files of the drive are regular files: a folder, a FIFO, a socket
    // or a host device placed there is refused with error 5 (reading a FIFO
    // would wait for a writer for ever); the DOS's own devices are the names
    // above.
    int fd = drive_.open_beneath(path.value.relative(), flags | O_NONBLOCK, 0666);
    if (fd < 0) return R::failure(Drive::error_from_errno(-fd, true));
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return R::failure(kAccessDenied);
    }
    // Later reads and writes should wait as usual. The current status flags are fetched first so
    // that only this one is cleared.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    OpenFile f;
    f.fd = fd;
    f.access = access;
    f.name = path.value.relative();
    return install_handle(f, slot.value);
}

// The low three bits choose the access: 0 reads, 1 writes, 2 does both, and higher values are
// refused. Bit 7 keeps the file from being inherited, and the other bits are ignored. Mode 82h
// thus opens for reading and writing without inheritance.
Result<uint16_t> Dos::open(std::string_view dos_path, uint8_t mode) {
    const uint8_t access = mode & 0x07;
    if (access > 2) return Result<uint16_t>::failure(kInvalidAccess);
    static constexpr int kFlags[3] = {O_RDONLY, O_WRONLY, O_RDWR};
    Result<uint16_t> h = open_resolved(dos_path, kFlags[access], access, false);
    if (h.ok() && (mode & 0x80)) files_.get(file_number(h.value).value)->inherit = false;
    return h;
}

namespace {

// A read-only attribute at creation: the file, not this handle.
void make_read_only(OpenFile& f) {
    // The host checks write permission when a file is opened, so the descriptor already held can
    // go on writing after the bits are cleared. Mode 0644 becomes 0444.
    struct stat st;
    if (f.owns_fd() && fstat(f.fd, &st) == 0) fchmod(f.fd, st.st_mode & ~0222);
}

}  // namespace

Result<uint16_t> Dos::create(std::string_view dos_path, uint16_t attributes) {
    // Refused before anything is opened, so an existing file of that name is not emptied by a call
    // that fails here.
    if (attributes & (attribute::kVolume | attribute::kFolder)) return Result<uint16_t>::failure(kAccessDenied);
    Result<uint16_t> h = open_resolved(dos_path, O_RDWR | O_CREAT | O_TRUNC, 2, true);
    if (h.ok() && (attributes & attribute::kReadOnly)) make_read_only(*files_.get(file_number(h.value).value));
    return h;
}

Result<uint16_t> Dos::create_new(std::string_view dos_path, uint16_t attributes) {
    if (attributes & (attribute::kVolume | attribute::kFolder)) return Result<uint16_t>::failure(kAccessDenied);
    // O_EXCL in place of O_TRUNC makes an existing name fail with kFileExists, the answer by which
    // create_temporary knows to try another name.
    Result<uint16_t> h = open_resolved(dos_path, O_RDWR | O_CREAT | O_EXCL, 2, true);
    if (h.ok() && (attributes & attribute::kReadOnly)) make_read_only(*files_.get(file_number(h.value).value));
    return h;
}

Result<uint16_t> Dos::create_temporary(std::string_view folder, uint16_t attributes, std::string& made) {
    std::string prefix(folder);
    // A separator is added only where one is needed. After "C:" none is added, since "C:\" would
    // mean the top instead of the current folder of the drive.
    if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/' && prefix.back() != ':') prefix += '\\';
    // Eight hexadecimal digits from the clock and a counter; a name that is
    // taken is passed over.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char name[9];
        // The value is cut to 32 bits, so it always fills eight digits and fits the buffer with
        // its closing NUL. The counter moves on with each attempt, which gives a new name even
        // within the same second.
        snprintf(name, sizeof name, "%08X", uint32_t(time(nullptr) * 2654435761u + ++temporary_names_ * 40503u));
        Result<uint16_t> h = create_new(prefix + name, attributes);
        // Only a taken name leads to another attempt; any other error, such as a missing folder,
        // would recur and is returned at once. `made` is set only on success.
        if (h.error == kFileExists) continue;
        if (h.ok()) made = prefix + name;
        return h;
    }
    return Result<uint16_t>::failure(kAccessDenied);
}

uint16_t Dos::close(uint16_t handle) {
    Result<uint8_t> n = file_number(handle);
    if (!n.ok()) return n.error;
    // Gives up this handle's hold on the entry, the counterpart of retain in duplicate. The table
    // byte is then marked unused so that free_handle_slot can hand it out again.
    files_.release(n.value);
    const FarPtr table = machine_.memory().read_far(current_psp_, psp::kHandlePointer);
    machine_.memory().write8(table.seg, uint16_t(table.off + handle), psp::kUnusedHandle);
    return kOk;
}

Result<uint16_t> Dos::read(uint16_t handle, std::span<uint8_t> buffer) {
    using R = Result<uint16_t>;
    Result<uint8_t> n = file_number(handle);
    if (!n.ok()) return R::failure(n.error);
    OpenFile& f = *files_.get(n.value);
    if (!f.readable()) return R::failure(kAccessDenied);
    // The count goes back in 16 bits, so a longer buffer is served only up to 65535 bytes.
    const size_t count = std::min<size_t>(buffer.size(), 0xFFFF);
    // The host's standard input is read through the console object even
    // when it is a redirected file, since the console may read ahead.
    if (f.stream == 0)
        return {uint16_t(f.device ? console_read(buffer.data(), count) : console_read_raw(buffer.data(), count)),
                kOk};
    if (f.named == NamedDevice::Console) return {uint16_t(console_read(buffer.data(), count)), kOk};
    if (f.named != NamedDevice::None) return {0, kOk};  // NUL, AUX and PRN have nothing to read
    // Drive files are read at the position kept in their entry, which leaves the host's own offset
    // out of play. Other descriptors pass -1 and use the host's offset. At the end of the file 0
    // bytes is a success.
    ssize_t r = read_some(f.fd, buffer.data(), count, tracked(f) ? f.position : -1);
    if (r < 0) return R::failure(kAccessDenied);
    if (tracked(f)) f.position += r;
    return {uint16_t(r), kOk};
}

// The order of the cases matters: console output first, then named devices that discard their
// data, then the empty write that sets a file's end, then translated text for a redirected stream,
// and last the plain write. AUX and PRN with a descriptor fall through to that last one.
Result<uint16_t> Dos::write(uint16_t handle, std::span<const uint8_t> bytes) {
    using R = Result<uint16_t>;
    Result<uint8_t> n = file_number(handle);
    if (!n.ok()) return R::failure(n.error);
    OpenFile& f = *files_.get(n.value);
    if (!f.writable()) return R::failure(kAccessDenied);
    const size_t count = std::min<size_t>(bytes.size(), 0xFFFF);
    // Set before the outcome is known, so even an empty or failed write counts. device_info reads
    // it to decide on the end-of-file bit.
    f.written = true;
    if ((f.device && f.stream > 0) || f.named == NamedDevice::Console) {
        // CON opened by name has no output stream number of its own, so its text goes to stream 1.
        if (!console_write(f.stream > 0 ? f.stream : 1, bytes.data(), count, f.raw))
            return R::failure(kWriteFault);
        return {uint16_t(count), kOk};
    }
    if (f.named != NamedDevice::None && (f.fd < 0 || count == 0)) return {uint16_t(count), kOk};  // nowhere
    if (count == 0) {
        // A write of nothing sets the file's end at the current position.
        if (!f.device) {
            // A redirected stream has its position in the host descriptor, so it is asked for
            // there. ftruncate can also lengthen: at position 100 in a file of 40 bytes, the file
            // grows to 100 with zeros between.
            off_t at = tracked(f) ? off_t(f.position) : lseek(f.fd, 0, SEEK_CUR);
            if (at < 0 || ftruncate(f.fd, at) != 0) return R::failure(kAccessDenied);
        }
        return {0, kOk};
    }
    if (f.stream > 0 && host_line_ends_ && !f.raw) {
        // The host's standard output or error as a file: text with the
        // host's line ends; the count is that of the bytes given.
        const std::string text = stream_ends_[f.stream].text(bytes.data(), count);
        if (write_all(f.fd, reinterpret_cast<const uint8_t*>(text.data()), text.size(), -1) < 0) {
            // Keeps the first failure of standard output; later ones do not overwrite it.
            if (f.stream == 1 && output_error_.empty()) output_error_ = std::strerror(errno);
            return R::failure(kWriteFault);
        }
        return {uint16_t(count), kOk};
    }
    if (f.stream > 0 && !stream_ends_[f.stream].empty()) {
        // Binary bytes after text: the carriage returns held back go first.
        const std::string held = stream_ends_[f.stream].flush();
        write_all(f.fd, reinterpret_cast<const uint8_t*>(held.data()), held.size(), -1);
    }
    // A partial write succeeds with the smaller count, and the position moves by that count only.
    // A negative result means that no byte was written.
    ssize_t w = write_all(f.fd, bytes.data(), count, tracked(f) ? f.position : -1);
    if (w < 0 && f.stream == 1 && output_error_.empty()) output_error_ = std::strerror(errno);
    if (w < 0) return R::failure(f.stream > 0 ? kWriteFault : kAccessDenied);
    if (tracked(f)) f.position += w;
    return {uint16_t(w), kOk};  // fewer bytes than asked when the disk is full, as DOS reports it
}

// Emulated memory goes through one reused buffer: the copy is the Memory's
// device-aware path, so a buffer in display memory works too.
Result<uint16_t> Dos::read_memory(uint16_t handle, FarPtr buffer, uint16_t count) {
    // One growth to 64 KiB is enough for good, as a 16-bit count cannot exceed 65535. write_memory
    // shares this buffer, so its contents hold only for the length of one call.
    if (io_buffer_.size() < count) io_buffer_.resize(0x10000);
    Result<uint16_t> r = read(handle, std::span<uint8_t>(io_buffer_.data(), count));
    // Copies only the bytes actually read, so emulated memory beyond them keeps its contents after
    // a short read.
    if (r.ok()) machine_.memory().write_block(buffer.address(), io_buffer_.data(), r.value);
    return r;
}

Result<uint16_t> Dos::write_memory(uint16_t handle, FarPtr buffer, uint16_t count) {
    if (io_buffer_.size() < count) io_buffer_.resize(0x10000);
    machine_.memory().read_block(buffer.address(), io_buffer_.data(), count);
    return write(handle, std::span<const uint8_t>(io_buffer_.data(), count));
}

Result<uint32_t> Dos::seek(uint16_t handle, int32_t offset, SeekOrigin origin) {
    using R = Result<uint32_t>;
    Result<uint8_t> n = file_number(handle);
    if (!n.ok()) return R::failure(n.error);
    OpenFile& f = *files_.get(n.value);
    if (uint8_t(origin) > 2) return R::failure(kInvalidFunction);
    if (f.device) return {0, kOk};  // devices have no position
    // From the start the offset is unsigned (CX:DX up to 4 GiB); from the
    // current position or the end it is signed.
    const int64_t delta = origin == SeekOrigin::Start ? int64_t(uint32_t(offset)) : int64_t(offset);
    if (!tracked(f)) {  // a redirected standard stream
        static constexpr int kWhence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
        off_t at = lseek(f.fd, off_t(delta), kWhence[uint8_t(origin)]);
        // lseek reports EINVAL when the position would fall before the start of the file, which
        // DOS has its own error for.
        if (at < 0) return R::failure(errno == EINVAL ? kSeekError : kAccessDenied);
        return {uint32_t(at), kOk};
    }
    int64_t base = 0;
    if (origin == SeekOrigin::Current) base = f.position;
    if (origin == SeekOrigin::End) {
        struct stat st;
        if (fstat(f.fd, &st) != 0) return R::failure(kAccessDenied);
        base = st.st_size;
    }
    // Checked before the entry is changed, so a failed seek leaves the old position. With a size
    // of 100, -10 from the end gives 90. A position beyond the end is allowed and changes nothing
    // in the file until a write.
    if (base + delta < 0) return R::failure(kSeekError);
    f.position = base + delta;
    return {uint32_t(f.position), kOk};
}

uint16_t Dos::remove(std::string_view dos_path) {
    Result<ResolvedPath> path = drive_.resolve(dos_path);
    if (!path.ok()) return path.error;
    if (path.value.name.empty()) return kAccessDenied;
    if (!path.value.exists) return kFileNotFound;
    // unlinkat removes a name from a folder, so the containing folder is opened and not the file.
    // O_PATH is enough for that and needs no read permission on the folder.
    int dir = drive_.open_beneath(path.value.folder, O_PATH | O_DIRECTORY);
    if (dir < 0) return Drive::error_from_errno(-dir, false);
    struct stat st;
    uint16_t error = kOk;
    // Looks at the entry itself and not at what a link points to, because unlinkat also acts on
    // the link. The test for write permission has to be made here: the host decides by the
    // folder's permissions and would delete a read-only file.
    if (fstatat(dir, path.value.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        error = kFileNotFound;
    else if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && !(st.st_mode & 0200)))
        error = kAccessDenied;  // a folder, or a read-only file
    else if (unlinkat(dir, path.value.name.c_str(), 0) != 0)
        error = Drive::error_from_errno(errno, true);
    ::close(dir);
    return error;
}

uint16_t Dos::rename(std::string_view from, std::string_view to) {
    Result<ResolvedPath> a = drive_.resolve(from);
    if (!a.ok()) return a.error;
    Result<ResolvedPath> b = drive_.resolve(to);
    if (!b.ok()) return b.error;
    if (a.value.name.empty() || b.value.name.empty()) return kAccessDenied;
    if (!a.value.exists) return kFileNotFound;
    // renameat would silently replace an existing target, so it is refused beforehand.
    if (b.value.exists) return kAccessDenied;
    // Each name is tied to its own folder descriptor, so a rename can also move an entry from one
    // folder to another.
    int da = drive_.open_beneath(a.value.folder, O_PATH | O_DIRECTORY);
    if (da < 0) return Drive::error_from_errno(-da, false);
    int db = drive_.open_beneath(b.value.folder, O_PATH | O_DIRECTORY);
    if (db < 0) {
        ::close(da);
        return Drive::error_from_errno(-db, false);
    }
    uint16_t error = kOk;
    if (renameat(da, a.value.name.c_str(), db, b.value.name.c_str()) != 0)
        error = Drive::error_from_errno(errno, true);
    ::close(da);
    ::close(db);
    return error;
}

uint16_t Dos::commit(uint16_t handle) {
    Result<uint8_t> n = file_number(handle);
    if (!n.ok()) return n.error;
    const OpenFile& f = *files_.get(n.value);
    // Devices and standard streams, even redirected ones, report success without a host call; only
    // files of the drive are synchronised.
    if (f.device || f.stream >= 0) return kOk;
    return ::fsync(f.fd) == 0 ? kOk : kWriteFault;
}

Result<uint16_t> Dos::attributes(std::string_view dos_path) {
    using R = Result<uint16_t>;
    Result<ResolvedPath> path = drive_.resolve(dos_path);
    if (!path.ok()) return R::failure(path.error);
    if (!path.value.exists) return R::failure(kFileNotFound);
    // O_PATH lets fstat look at an entry without opening its contents, so a file that may not be
    // read, or a FIFO, still has attributes.
    int fd = drive_.open_beneath(path.value.relative(), O_PATH);
    if (fd < 0) return R::failure(Drive::error_from_errno(-fd, true));
    struct stat st;
    const bool ok = fstat(fd, &st) == 0;
    ::close(fd);
    if (!ok) return R::failure(kAccessDenied);
    uint16_t a = S_ISDIR(st.st_mode) ? attribute::kFolder : attribute::kArchive;
    // The owner's write bit alone decides: 0644 gives archive, 0444 archive and read-only.
    if (!(st.st_mode & 0200)) a |= attribute::kReadOnly;
    return {a, kOk};
}

uint16_t Dos::set_attributes(std::string_view dos_path, uint16_t attributes) {
    Result<ResolvedPath> path = drive_.resolve(dos_path);
    if (!path.ok()) return path.error;
    if (!path.value.exists) return kFileNotFound;
    if (attributes & (attribute::kVolume | attribute::kFolder)) return kAccessDenied;
    // fchmod does not work on an O_PATH descriptor, so the entry is opened for reading. O_NONBLOCK
    // keeps a FIFO from holding up the call.
    int fd = drive_.open_beneath(path.value.relative(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return Drive::error_from_errno(-fd, true);
    struct stat st;
    uint16_t error = kOk;
    if (fstat(fd, &st) != 0) {
        error = kAccessDenied;
    } else if (!S_ISDIR(st.st_mode)) {
        // Setting read-only clears the write bits of owner, group and others, while clearing it
        // restores only the owner's: 0664 becomes 0444 and then 0644. Other attributes are
        // accepted without effect, and a folder is left as it is.
        const mode_t mode = (attributes & attribute::kReadOnly) ? (st.st_mode & ~0222) : (st.st_mode | 0200);
        if ((mode & 07777) != (st.st_mode & 07777) && fchmod(fd, mode & 07777) != 0) error = kAccessDenied;
    }
    ::close(fd);
    return error;
}

Result<DosStamp> Dos::file_time(uint16_t handle) {
    Result<uint8_t> n = file_number(handle);
    if (!n.ok()) return Result<DosStamp>::failure(n.error);
    const OpenFile& f = *files_.get(n.value);
    struct stat st;
    if (f.fd < 0 || fstat(f.fd, &st) != 0) return {dos_stamp(time(nullptr)), kOk};  // a device: now
    return {dos_stamp(st.st_mtime), kOk};
}

uint16_t Dos::set_file_time(uint16_t handle, DosStamp stamp) {
    Result<uint8_t> n = file_number(handle);
    if (!n.ok()) return n.error;
    const OpenFile& f = *files_.get(n.value);
    if (f.device || f.fd < 0) return kOk;  // a device keeps no time
    const time_t t = host_time(stamp);
    // The first entry is the access time, which is left alone; the second is the modification
    // time, the one file_time reads back.
    const timespec times[2] = {{0, UTIME_OMIT}, {t, 0}};
    return futimens(f.fd, times) == 0 ? uint16_t(kOk) : uint16_t(kAccessDenied);
}

Result<uint16_t> Dos::device_info(uint16_t handle) {
    Result<uint8_t> n = file_number(handle);
    if (!n.ok()) return Result<uint16_t>::failure(n.error);
    const OpenFile& f = *files_.get(n.value);
    if (f.named != NamedDevice::None)
        return {uint16_t(device_word_of(f.named) | (f.raw ? device_info::kRaw : 0)), kOk};
    if (f.device) {
        // A standard stream is the console (CON: input, output, fast output,
        // not at end); any other device is a plain character device.
        const uint16_t raw = f.raw ? device_info::kRaw : 0;
        if (f.stream >= 0) return {uint16_t(device_word::kConsole | raw), kOk};
        return {uint16_t(device_info::kDevice | device_info::kEndOfFile | raw), kOk};
    }
    // The end-of-file bit stays set until something is written through this entry. Duplicated
    // handles share the entry and so see the same answer.
    return {uint16_t(2 | (f.written ? 0 : device_info::kEndOfFile)), kOk};
}

// Unlike set_device_info, this sets the mode for files too. For a redirected standard output it
// makes write pass the bytes on without changing line ends.
uint16_t Dos::set_binary(uint16_t handle, bool binary) {
    Result<uint8_t> n = file_number(handle);
    if (!n.ok()) return n.error;
    files_.get(n.value)->raw = binary;
    return kOk;
}

// Sends out the carriage returns still held back from translated text, so it belongs after the
// last write. It uses the host's descriptors 1 and 2 directly and therefore needs no current
// process.
void Dos::finish_output() {
    for (int stream : {1, 2}) {
        const std::string held = stream_ends_[stream].flush();
        if (!held.empty()) (void)!::write(stream, held.data(), held.size());
    }
}

uint16_t Dos::set_device_info(uint16_t handle, uint16_t info) {
    Result<uint8_t> n = file_number(handle);
    if (!n.ok()) return n.error;
    OpenFile& f = *files_.get(n.value);
    // For a file the word changes nothing: only devices have a mode.
    if (f.device) f.raw = (info & device_info::kRaw) != 0;
    return kOk;
}

Result<bool> Dos::is_device(uint16_t handle) {
    // A redirected standard stream counts as a file here, since its entry is not marked as a
    // device.
    Result<uint16_t> info = device_info(handle);
    if (!info.ok()) return Result<bool>::failure(info.error);
    return {(info.value & device_info::kDevice) != 0, kOk};
}

Result<uint16_t> Dos::duplicate(uint16_t handle) {
    Result<uint8_t> n = file_number(handle);
    if (!n.ok()) return Result<uint16_t>::failure(n.error);
    Result<uint16_t> slot = free_handle_slot();
    if (!slot.ok()) return slot;
    // Taken only once a slot is found, or a failure would leave a hold that no handle gives back.
    // Both handles then carry the same file number and share position, access and raw mode.
    files_.retain(n.value);
    const FarPtr table = machine_.memory().read_far(current_psp_, psp::kHandlePointer);
    machine_.memory().write8(table.seg, uint16_t(table.off + slot.value), n.value);
    return slot;
}

uint16_t Dos::force_duplicate(uint16_t handle, uint16_t target) {
    Result<uint8_t> n = file_number(handle);
    if (!n.ok()) return n.error;
    if (target >= machine_.memory().read16(current_psp_, psp::kHandleCount)) return kInvalidHandle;
    // Must come before the close below, which would otherwise give up the very entry that is to be
    // duplicated.
    if (target == handle) return kOk;
    // Closing first is harmless even if both handles already share one entry, because the source
    // handle still holds it.
    if (file_number(target).ok()) close(target);
    files_.retain(n.value);
    const FarPtr table = machine_.memory().read_far(current_psp_, psp::kHandlePointer);
    machine_.memory().write8(table.seg, uint16_t(table.off + target), n.value);
    return kOk;
}

uint16_t Dos::make_folder(std::string_view dos_path) {
    Result<ResolvedPath> path = drive_.resolve(dos_path);
    if (!path.ok()) return path.error;
    // An existing file blocks the name just as a folder does, and the top cannot be made again.
    if (path.value.exists || path.value.name.empty()) return kAccessDenied;
    int dir = drive_.open_beneath(path.value.folder, O_PATH | O_DIRECTORY);
    if (dir < 0) return Drive::error_from_errno(-dir, false);
    const uint16_t error = mkdirat(dir, path.value.name.c_str(), 0777) == 0 ? kOk : kAccessDenied;
    ::close(dir);
    return error;
}

uint16_t Dos::remove_folder(std::string_view dos_path) {
    Result<ResolvedPath> path = drive_.resolve(dos_path);
    if (!path.ok()) return path.error;
    if (path.value.name.empty()) return kAccessDenied;
    if (!path.value.exists) return kPathNotFound;
    // The host would remove an empty folder even while it is the current one, so this has to be
    // asked before unlinkat.
    if (drive_.holds_current_folder(path.value.relative())) return kCurrentDirectory;
    int dir = drive_.open_beneath(path.value.folder, O_PATH | O_DIRECTORY);
    if (dir < 0) return Drive::error_from_errno(-dir, false);
    uint16_t error = kOk;
    // ENOTDIR means that the name is not a folder. Other failures, such as a folder that is not
    // empty, become access denied.
    if (unlinkat(dir, path.value.name.c_str(), AT_REMOVEDIR) != 0)
        error = errno == ENOTDIR ? kPathNotFound : kAccessDenied;
    ::close(dir);
    return error;
}

}  // namespace platform::dos
