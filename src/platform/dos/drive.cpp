// Path resolution on drive C:. Names are looked up with a directory scan
// only when the exact spelling is not there; every host open goes through
// openat2 with RESOLVE_BENEATH against the drive's own descriptor, so the
// kernel refuses any step (a "..", an absolute or outward symbolic link)
// that would leave the folder. Where openat2 is missing, symbolic links are
// refused outright.
#include "platform/dos/drive.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

namespace platform::dos {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Only ASCII letters change, so names that differ in the case of an accented letter do not match.
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// The top folder "." is dropped rather than prefixed, so a joined path never starts with "./";
// change_folder and holds_current_folder split and compare paths on that basis.
std::string join(const std::string& folder, const std::string& name) {
    if (name.empty()) return folder;
    if (folder == ".") return name;
    return folder + "/" + name;
}

// openat2 beneath `top`, or -errno; -ENOSYS when the kernel lacks it.
int openat2_beneath(int top, const std::string& path, int flags, mode_t mode) {
    open_how how{};
    how.flags = uint64_t(flags) | O_CLOEXEC;
    // openat2 rejects a nonzero mode with EINVAL when nothing is to be created.
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    long fd = syscall(SYS_openat2, top, path.c_str(), &how, sizeof how);
    return fd < 0 ? -errno : int(fd);
}

// The same without openat2: one component at a time, no symbolic links.
int open_without_links(int top, const std::string& path, int flags, mode_t mode) {
    // The loop closes its folder descriptor at each step, so it works on a duplicate and the
    // caller's top stays open.
    int dir = dup(top);
    if (dir < 0) return -errno;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") {
            close(dir);
            return -EXDEV;
        }
        if (slash == std::string::npos) {
            int fd = openat(dir, part.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
            // Saved before close, which may overwrite errno.
            int err = errno;
            close(dir);
            return fd < 0 ? -(err == ELOOP ? EXDEV : err) : fd;
        }
        int next = openat(dir, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int err = errno;
        close(dir);
        if (next < 0) return -(err == ELOOP ? EXDEV : err);
        dir = next;
        start = slash + 1;
    }
}

}  // namespace

std::string ResolvedPath::relative() const { return join(folder, name); }

Drive::Drive(const std::string& host_folder) : host_folder_(host_folder.empty() ? "." : host_folder) {
    top_fd_ = ::open(host_folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (top_fd_ < 0)
        throw std::system_error(errno, std::generic_category(), "drive C: folder " + host_folder_);
}

Drive::~Drive() {
    if (top_fd_ >= 0) close(top_fd_);
}

// Returns a descriptor that the caller must close, or a negated errno value.
int Drive::open_beneath(const std::string& relative, int flags, mode_t mode) const {
    int fd = openat2_beneath(top_fd_, relative, flags, mode);
    if (fd == -ENOSYS) fd = open_without_links(top_fd_, relative, flags, mode);
    return fd;
}

// A missing last component is "file not found", a missing folder on the way "path not found";
// last_component tells the two apart, since the host reports ENOENT for both.
uint16_t Drive::error_from_errno(int err, bool last_component) {
    switch (err) {
        case ENOENT: return last_component ? kFileNotFound : kPathNotFound;
        case ENOTDIR: return kPathNotFound;
        case EMFILE:
        case ENFILE: return kTooManyOpenFiles;
        case EEXIST: return kFileExists;
        default: return kAccessDenied;  // EXDEV (outside the drive), EACCES, EISDIR, ELOOP, EROFS...
    }
}

// Returns the host's spelling of the name. An empty result with error untouched means no such
// entry, so callers set error to kOk first and test it before the result. If several entries
// differ only in case, the exact spelling wins, otherwise the first that readdir gives.
std::string Drive::match(const std::string& folder, const std::string& name, uint16_t& error) const {
    int dir = open_beneath(folder, O_RDONLY | O_DIRECTORY);
    if (dir < 0) {
        error = error_from_errno(-dir, false);
        return {};
    }
    struct stat st;
    // A symbolic link counts as present even if its target is missing; following it is left to the
    // later open.
    if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        close(dir);
        return name;
    }
    // On success the stream owns the descriptor and closedir releases it; on failure it must still
    // be closed here.
    DIR* d = fdopendir(dir);
    if (d == nullptr) {
        close(dir);
        error = kAccessDenied;
        return {};
    }
    std::string found;
    while (dirent* e = readdir(d)) {
        if (same_name(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

// Works in two passes: the text is first reduced to a list of parts, then each part is matched
// against the host. With current folder SRC, "..\lib\a.txt" reduces to lib and a.txt; if the host
// has "Lib" and "A.TXT", the result is folder "Lib", name "A.TXT". Since ".." is taken out in the
// first pass, the folder it cancels is never looked up.
Result<ResolvedPath> Drive::resolve(std::string_view path) const {
    using R = Result<ResolvedPath>;
    if (path.size() >= 2 && path[1] == ':') {
        if (upper(path[0]) != 'C') return R::failure(kPathNotFound);
        path.remove_prefix(2);
    }
    if (path.empty()) return R::failure(kPathNotFound);
    std::vector<std::string> parts;
    if (!is_separator(path[0])) parts = current_;
    size_t i = 0;
    // At i equal to the size the part is empty and skipped, so a trailing separator adds nothing.
    while (i <= path.size()) {
        size_t j = i;
        while (j < path.size() && !is_separator(path[j])) ++j;
        std::string_view part = path.substr(i, j - i);
        if (part == "..") {
            if (parts.empty()) return R::failure(kPathNotFound);
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        i = j + 1;
    }
    ResolvedPath r{".", "", true};
    if (parts.empty()) return {r, kOk};  // the top of the drive
    for (size_t k = 0; k + 1 < parts.size(); ++k) {
        uint16_t error = kOk;
        std::string host = match(r.folder, parts[k], error);
        if (error != kOk) return R::failure(error);
        if (host.empty()) return R::failure(kPathNotFound);
        r.folder = join(r.folder, host);
    }
    uint16_t error = kOk;
    std::string host = match(r.folder, parts.back(), error);
    if (error != kOk) return R::failure(error);
    // A missing last component is no error: the caller's spelling is kept with exists false, which
    // leaves it to the caller whether that matters. Only the folders before it must be there.
    r.exists = !host.empty();
    r.name = r.exists ? host : parts.back();
    return {r, kOk};
}

// Gives no drive letter and no leading backslash; at the top of the drive the result is empty.
std::string Drive::current_folder() const {
    std::string s;
    for (const std::string& part : current_) {
        if (!s.empty()) s += '\\';
        for (char c : part) s += upper(c);
    }
    return s;
}

// The current folder is replaced only after the new one has been opened as a directory, so a
// failed call leaves the old one in force. It is stored in the host's spelling, which lets later
// lookups succeed without a scan.
uint16_t Drive::change_folder(std::string_view dos_path) {
    Result<ResolvedPath> r = resolve(dos_path);
    if (!r.ok()) return r.error;
    if (!r.value.exists) return kPathNotFound;
    const std::string relative = r.value.relative();
    int fd = open_beneath(relative, O_PATH | O_DIRECTORY);
    if (fd < 0) return -fd == ENOTDIR || -fd == ENOENT ? uint16_t(kPathNotFound) : error_from_errno(-fd, false);
    close(fd);
    std::vector<std::string> parts;
    if (relative != ".") {
        size_t start = 0;
        for (;;) {
            size_t slash = relative.find('/', start);
            parts.push_back(relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
    }
    current_ = std::move(parts);
    return kOk;
}

// True when relative is the current folder or one above it. The slash is part of the comparison,
// so "src" holds "src/lib" but not "src2". Case counts here, so relative must be in the host's
// spelling, as resolve gives it for existing entries.
bool Drive::holds_current_folder(const std::string& relative) const {
    if (relative == ".") return true;
    std::string current;
    for (const std::string& part : current_) current += (current.empty() ? "" : "/") + part;
    return current == relative || current.compare(0, relative.size() + 1, relative + "/") == 0;
}

}  // namespace platform::dos
