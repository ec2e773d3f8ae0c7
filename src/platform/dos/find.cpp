// Find first and find next. One listing is kept, of the folder searched
// last, and reused by find next while the folder's modification time is
// unchanged; find first always lists afresh, so a file made just before it
// is found. Each entry found is looked at through the drive (so a link that
// leads outside is skipped, never followed) for its attributes, size and time.
#include "platform/dos/find.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos_time.h"
#include "platform/dos/errors.h"
#include "platform/dos/layout.h"

namespace platform::dos {

namespace {

// Paths are relative to the drive's top, itself written ".", so an entry of the top is named bare:
// "A.TXT" there, but "SUB/A.TXT" in SUB.
std::string join(const std::string& folder, const std::string& name) {
    return folder == "." ? name : folder + "/" + name;
}

// Without a slash the folder lies directly in the top: "SUB" gives ".", "SUB/DEEP" gives "SUB".
std::string parent_of(const std::string& folder) {
    const size_t slash = folder.rfind('/');
    return slash == std::string::npos ? "." : folder.substr(0, slash);
}

// Has to agree with the ranks list() hands out, because next() rebuilds a sort key from nothing
// but the name in the DTA.
int rank_of(const FcbName& fcb) {
    if (fcb[0] != '.') return 2;
    return fcb[1] == '.' ? 1 : 0;
}

}  // namespace

// The DTA carries a 16-bit number for the folder, which is its place in folders_. A folder
// searched again gets the number it already has, so repeated searches do not lengthen the table.
uint16_t FileSearch::folder_number(const std::string& relative) {
    for (size_t i = 0; i < folders_.size(); ++i)
        if (folders_[i] == relative) return uint16_t(i);
    if (folders_.size() >= 0xFFFF) {  // a program that searched 65535 folders starts the table again
        folders_.clear();
        // Numbers begin again at 0, so the listing must stop claiming its old one. FFFFh matches
        // no folder, since the highest number given out is FFFEh.
        listing_.folder = 0xFFFF;
    }
    folders_.push_back(relative);
    return uint16_t(folders_.size() - 1);
}

uint16_t FileSearch::first(std::string_view pattern, uint8_t attributes, FarPtr dta) {
    size_t cut = pattern.find_last_of("\\/");
    if (cut == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') cut = 1;
    // The separator stays with the folder, so that "\*.*" still means the root. "C:\SUB\*.TXT" is
    // cut at 6 into "C:\SUB\" and "*.TXT"; "C:*.*" is cut at 1, and its folder "C:" becomes "C:."
    // below, the current folder.
    std::string folder = cut == std::string_view::npos ? "" : std::string(pattern.substr(0, cut + 1));
    const std::string_view name = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    if (folder.empty() || folder.back() == ':') folder += '.';
    Result<ResolvedPath> where = drive_.resolve(folder);
    if (!where.ok()) return where.error;
    if (!where.value.exists) return kPathNotFound;
    // Only a request for the label alone ends here; the volume bit together with others goes on as
    // an ordinary search.
    if (attributes == attribute::kVolume) return kNoMoreFiles;  // drive C: has no volume label

    const uint16_t number = folder_number(where.value.relative());
    const FcbName wanted = parse_file_name(name, 0).name;
    // The search state must be in the DTA before search_from() runs, as it reads the template and
    // attributes back from there, just as it does for next().
    memory_.write8(dta.seg, uint16_t(dta.off + find_dta::kDrive), find_dta::kDriveC);
    memory_.write_block(linear(dta.seg, uint16_t(dta.off + find_dta::kTemplate)), wanted.data(), wanted.size());
    memory_.write8(dta.seg, uint16_t(dta.off + find_dta::kAttributes), attributes);
    memory_.write16(dta.seg, uint16_t(dta.off + find_dta::kFolder), number);
    if (const uint16_t e = list(number, true); e != kOk) return e;
    return search_from(0, dta);
}

uint16_t FileSearch::next(FarPtr dta) {
    if (memory_.read8(dta.seg, uint16_t(dta.off + find_dta::kDrive)) != find_dta::kDriveC) return kNoMoreFiles;
    const uint16_t number = memory_.read16(dta.seg, uint16_t(dta.off + find_dta::kFolder));
    // The number comes from program memory, so it is checked before list() uses it as an index.
    if (number >= folders_.size() || list(number, false) != kOk) return kNoMoreFiles;
    // One byte more than the field, so the name ends in a zero even when it fills the field.
    char name[find_dta::kNameSize + 1] = {};
    memory_.read_block(linear(dta.seg, uint16_t(dta.off + find_dta::kName)), name, find_dta::kNameSize);
    const std::optional<FcbName> last = fcb_from_host_name(name);
    if (!last) return kNoMoreFiles;
    // The host name is left empty because the ordering ignores it. The upper bound is the first
    // entry after the last name, whether or not that name still exists: with A, C and D listed and
    // B in the DTA, the search goes on at C.
    const Entry key{rank_of(*last), *last, {}};
    const auto at = std::upper_bound(listing_.entries.begin(), listing_.entries.end(), key);
    return search_from(size_t(at - listing_.entries.begin()), dta);
}

uint16_t FileSearch::list(uint16_t number, bool fresh) {
    const std::string& folder = folders_[number];
    const int fd = drive_.open_beneath(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return kPathNotFound;
    // The time is taken before the names are read, so a change during the reading that moves it
    // makes the next call list again.
    struct stat st;
    if (fstat(fd, &st) != 0) {
        ::close(fd);
        return kPathNotFound;
    }
    if (!fresh && listing_.folder == number && listing_.changed.tv_sec == st.st_mtim.tv_sec &&
        listing_.changed.tv_nsec == st.st_mtim.tv_nsec) {
        ::close(fd);
        return kOk;
    }
    // From here the stream owns the descriptor, and closedir() closes it; only when fdopendir()
    // fails is it still ours to close.
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return kPathNotFound;
    }
    std::vector<Entry> entries;
    // The top of the drive has no "." and "..", as in a DOS root folder.
    if (folder != ".") {
        entries.push_back({0, *fcb_from_host_name("."), "."});
        entries.push_back({1, *fcb_from_host_name(".."), ".."});
    }
    while (const dirent* e = readdir(dir)) {
        const std::string_view host = e->d_name;
        if (host == "." || host == "..") continue;
        if (const std::optional<FcbName> fcb = fcb_from_host_name(host)) entries.push_back({2, *fcb, std::string(host)});
    }
    closedir(dir);
    // Names that differ only in case are one DOS name: the first host
    // spelling in byte order stands for them.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a < b || (!(b < a) && a.host < b.host); });
    // Entries equal in rank and FCB name are neighbours after the sort, and unique() keeps the
    // first: of "README.TXT" and "readme.txt" the upper-case one stays.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Entry& a, const Entry& b) { return !(a < b) && !(b < a); }),
                  entries.end());
    // Set only once the whole listing has succeeded, so a failure above leaves the earlier listing
    // and its key matching each other.
    listing_.folder = number;
    listing_.changed = st.st_mtim;
    listing_.entries = std::move(entries);
    return kOk;
}

// Relies on list() having just succeeded: listing_.folder then indexes folders_, and `from` is a
// position in that listing.
uint16_t FileSearch::search_from(size_t from, FarPtr dta) {
    FcbName wanted;
    memory_.read_block(linear(dta.seg, uint16_t(dta.off + find_dta::kTemplate)), wanted.data(), wanted.size());
    const uint8_t allowed = memory_.read8(dta.seg, uint16_t(dta.off + find_dta::kAttributes));
    const std::string& folder = folders_[listing_.folder];
    for (size_t i = from; i < listing_.entries.size(); ++i) {
        const Entry& e = listing_.entries[i];
        if (!fcb_matches(wanted, e.fcb)) continue;
        const std::string path = e.rank == 0 ? folder : e.rank == 1 ? parent_of(folder) : join(folder, e.host);
        // O_PATH is enough for fstat() and needs no read permission on the entry; nor does it wait
        // on a FIFO or touch a device.
        const int fd = drive_.open_beneath(path, O_PATH);
        if (fd < 0) continue;  // gone meanwhile, or a link leading outside
        struct stat st;
        const bool ok = fstat(fd, &st) == 0;
        ::close(fd);
        if (!ok) continue;
        uint8_t found = S_ISDIR(st.st_mode) ? attribute::kFolder : attribute::kArchive;
        // Read-only follows the owner's write bit alone. It never hides an entry, as the filter
        // below does not look at it.
        if (!(st.st_mode & 0200)) found |= attribute::kReadOnly;
        // Hidden, system and folder entries only when asked for.
        if (found & (attribute::kHidden | attribute::kSystem | attribute::kFolder) & ~allowed) continue;
        const DosStamp stamp = dos_stamp(st.st_mtime);
        // The DTA field has 32 bits, so a larger file shows as FFFFFFFFh instead of its size
        // modulo 4 GiB.
        const uint32_t size = S_ISDIR(st.st_mode) ? 0 : uint32_t(std::min<uint64_t>(uint64_t(st.st_size), 0xFFFFFFFFu));
        memory_.write8(dta.seg, uint16_t(dta.off + find_dta::kFound), found);
        memory_.write16(dta.seg, uint16_t(dta.off + find_dta::kTime), stamp.time);
        memory_.write16(dta.seg, uint16_t(dta.off + find_dta::kDate), stamp.date);
        memory_.write32(dta.seg, uint16_t(dta.off + find_dta::kSize), size);
        const std::string shown = name_from_fcb(e.fcb);
        // The rest of the field is cleared, so nothing of a longer earlier name remains; next()
        // reads this field to find its place.
        for (uint16_t k = 0; k < find_dta::kNameSize; ++k)
            memory_.write8(dta.seg, uint16_t(dta.off + find_dta::kName + k), k < shown.size() ? uint8_t(shown[k]) : 0);
        return kOk;
    }
    return kNoMoreFiles;
}

}  // namespace platform::dos
