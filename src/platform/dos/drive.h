// Drive C: as a host folder. DOS paths (with "\" or "/", relative to the
// current folder or absolute, with or without "C:") resolve inside the folder:
// existing names match case-insensitively, component by component, new names
// are created as given, and nothing outside the folder can be reached — ".."
// stops at the top, another drive letter is refused, and every host open is
// made beneath the folder's descriptor, so a symbolic link that leads out of
// it fails instead of being followed.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/dos/errors.h"

namespace platform::dos {

// A DOS path resolved to a place inside the drive.
struct ResolvedPath {
    std::string folder;  // host path of the containing folder, relative to the top ("." for the top)
    std::string name;    // host name of the last component (matched, or as given); empty for the top
    bool exists = false; // the last component names an existing entry
    std::string relative() const;  // folder and name together, relative to the top
};

class Drive {
public:
    // Opens the host folder; throws std::system_error when it cannot.
    explicit Drive(const std::string& host_folder);
    ~Drive();
    Drive(const Drive&) = delete;
    Drive& operator=(const Drive&) = delete;

    // Resolves a DOS path. Errors: 3 for a folder on the way that is missing
    // or lies outside the drive, or another drive; 5 when a symbolic link
    // would lead outside.
    Result<ResolvedPath> resolve(std::string_view dos_path) const;

    // open(2) of a path relative to the top, never leaving the drive:
    // a descriptor, or -errno.
    int open_beneath(const std::string& relative, int flags, mode_t mode = 0) const;

    // The current folder without drive and leading backslash ("" at the top),
    // its components separated by backslashes and upper-cased as DOS shows them.
    std::string current_folder() const;
    // Changes the current folder (function 3Bh): error 3 if it is no folder.
    uint16_t change_folder(std::string_view dos_path);
    // The folder at `relative` (host path from the top) is the current
    // folder or one it lies in.
    bool holds_current_folder(const std::string& relative) const;

    const std::string& host_folder() const { return host_folder_; }

    // Maps an errno value from a host call beneath the drive to a DOS error.
    static uint16_t error_from_errno(int err, bool last_component);

private:
    // The host name of `name` in the folder `folder` (relative), matched
    // case-insensitively; empty when there is none. `error` is set when the
    // folder cannot be searched.
    std::string match(const std::string& folder, const std::string& name, uint16_t& error) const;

    std::string host_folder_;
    int top_fd_ = -1;
    std::vector<std::string> current_;  // host names of the current folder's components
};

}  // namespace platform::dos
