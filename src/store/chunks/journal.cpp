// The journal: written before a commit overwrites anything, read back by
// the next open when the commit did not finish.
#include "store/chunks/journal.h"

#include <algorithm>
#include <random>

#include "base/little_endian.h"

namespace store {

namespace {

constexpr uint8_t kMagic[8] = {'7', 'L', 'J', 'O', 'U', 'R', 'N', 0x01};
// The journal opens with a 32-byte header. Its checksum is the last field and covers the 28 bytes
// before it.
constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kHeaderKind = 8;
constexpr uint32_t kHeaderSalt = 12;
constexpr uint32_t kHeaderIndex = 16;
constexpr uint32_t kHeaderPidlam = 20;
constexpr uint32_t kHeaderHeap = 24;
constexpr uint32_t kHeaderChecksum = 28;
// Each entry is a 16-byte head followed by the image bytes. The head's own checksum field comes
// last, so the sum can cover the 12 bytes before it and then the image.
constexpr uint32_t kEntryHead = 16;
constexpr uint32_t kEntryFile = 0;
constexpr uint32_t kEntryPosition = 4;
constexpr uint32_t kEntryCount = 8;
constexpr uint32_t kEntryChecksum = 12;
// A rollback journal holds before-images to put back. A replace journal holds no images; its index
// length field carries the set of files to replace.
constexpr uint8_t kRollback = 1;
constexpr uint8_t kReplace = 2;
// 65520 bytes, which still fits the 16-bit count of one DOS transfer.
constexpr uint16_t kMaxTransfer = 0xFFF0;

// FNV-1a, started from the journal's salt, so that bytes of an earlier
// journal never pass for this one's.
uint32_t checksum(uint32_t salt, const uint8_t* p, size_t n, uint32_t h = 0) {
    // An h of 0 starts a new sum, any other value continues one, which lets a head and its image
    // be summed in two calls. A running sum that happens to be 0 restarts from the salt, but add()
    // and parse() do so alike and still agree.
    if (h == 0) h = 2166136261u ^ salt;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

uint32_t get32(const uint8_t* p) { return base::get_le(p, 4); }
void put32(uint8_t* p, uint32_t v) { base::put_le(p, v, 4); }

std::array<uint8_t, kHeaderSize> header_bytes(uint8_t kind, uint32_t salt, const FileLengths& l) {
    std::array<uint8_t, kHeaderSize> h{};
    std::copy(std::begin(kMagic), std::end(kMagic), h.begin());
    h[kHeaderKind] = kind;
    put32(&h[kHeaderSalt], salt);
    put32(&h[kHeaderIndex], l.index);
    put32(&h[kHeaderPidlam], l.pidlam);
    put32(&h[kHeaderHeap], l.heap);
    // Must come after the other fields are set, since it sums them.
    put32(&h[kHeaderChecksum], checksum(salt, h.data(), kHeaderChecksum));
    return h;
}

// The images point into the byte vector given to parse(), so that vector must outlive this and
// stay unchanged.
struct Parsed {
    uint8_t kind = 0;
    FileLengths lengths;
    struct Image {
        StoreFile file;
        uint32_t pos;
        const uint8_t* bytes;
        uint32_t n;
    };
    std::vector<Image> images;
};

// The header and every whole entry up to the first that fails its check.
bool parse(const std::vector<uint8_t>& j, Parsed& out) {
    // The size is tested first, because the fields read below lie within the first 32 bytes.
    if (j.size() < kHeaderSize || !std::equal(std::begin(kMagic), std::end(kMagic), j.begin())) return false;
    const uint32_t salt = get32(&j[kHeaderSalt]);
    if (get32(&j[kHeaderChecksum]) != checksum(salt, j.data(), kHeaderChecksum)) return false;
    out.kind = j[kHeaderKind];
    out.lengths = {get32(&j[kHeaderIndex]), get32(&j[kHeaderPidlam]), get32(&j[kHeaderHeap])};
    if (out.kind != kRollback && out.kind != kReplace) return false;
    for (size_t at = kHeaderSize; at + kEntryHead <= j.size();) {
        const uint8_t* e = &j[at];
        const uint32_t n = get32(e + kEntryCount);
        const uint8_t file = e[kEntryFile];
        // The loop condition ensures that the head fits, so the subtraction cannot wrap; adding n
        // to the offset instead could overflow for a damaged count. A bad entry ends the walk, and
        // the whole ones before it still count.
        if (file < 1 || file > 3 || n > j.size() - at - kEntryHead) break;
        // The same order as in add(): first the head up to its checksum, then the image continuing
        // that sum.
        uint32_t sum = checksum(salt, e, kEntryChecksum);
        sum = checksum(salt, e + kEntryHead, n, sum);
        if (sum != get32(e + kEntryChecksum)) break;
        out.images.push_back({StoreFile(file), get32(e + kEntryPosition), e + kEntryHead, n});
        at += kEntryHead + n;
    }
    return true;
}

std::vector<uint8_t> read_all(FilePrimitives& files, int16_t handle) {
    std::vector<uint8_t> bytes;
    files.dosseek(handle, 0, SeekFrom::Start);
    uint8_t chunk[kMaxTransfer];
    for (;;) {
        int32_t got = files.dosread(handle, chunk, kMaxTransfer);
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

// Splits the write into DOS transfers: 70000 bytes go out as 65520 and then 4480. A short write
// counts as a failure.
bool write_all(FilePrimitives& files, int16_t handle, uint32_t pos, const uint8_t* bytes, uint32_t n) {
    if (files.dosseek(handle, int32_t(pos), SeekFrom::Start) != int32_t(pos)) return false;
    for (uint32_t done = 0; done < n;) {
        const uint16_t step = uint16_t(std::min<uint32_t>(kMaxTransfer, n - done));
        if (files.doswrite(handle, bytes + done, step) != step) return false;
        done += step;
    }
    return true;
}

// A write of nothing at a position ends the file there.
bool cut(FilePrimitives& files, int16_t handle, uint32_t length) {
    int32_t end = files.dosseek(handle, 0, SeekFrom::End);
    // A file already at or below the length is left alone; this never extends one.
    if (end < 0 || uint32_t(end) <= length) return true;
    return files.dosseek(handle, int32_t(length), SeekFrom::Start) == int32_t(length) &&
           files.doswrite(handle, nullptr, 0) == 0;
}

// The before-images back in place (the oldest last, should a region have
// been journaled twice), the files cut to their committed lengths and
// made durable.
bool restore(FilePrimitives& files, const Parsed& p, const std::array<int16_t, 3>& handles) {
    bool ok = true;
    for (auto it = p.images.rbegin(); it != p.images.rend(); ++it) {
        // Store files are numbered from 1, the handles from 0. parse() lets only 1 to 3 through,
        // so the subscript stays in range.
        const int16_t h = handles[uint8_t(it->file) - 1];
        // The call stands before the && so that one failure does not keep the other images from
        // being written back. A negative handle means the file is not open, and its images are
        // passed over.
        if (h >= 0) ok = write_all(files, h, it->pos, it->bytes, it->n) && ok;
    }
    const uint32_t lengths[3] = {p.lengths.index, p.lengths.pidlam, p.lengths.heap};
    for (int i = 0; i < 3; ++i) {
        if (handles[i] < 0) continue;
        // Cut after the images are back and before the commit, so that the commit makes both the
        // contents and the length durable.
        ok = cut(files, handles[i], lengths[i]) && ok;
        ok = files.doscommit(handles[i]) == 0 && ok;
    }
    return ok;
}

// Empties the journal, makes that durable, and removes it: a journal that
// comes back after a stop of the machine is empty, so it says nothing.
void discard(FilePrimitives& files, int16_t handle) {
    files.dosseek(handle, 0, SeekFrom::Start);
    files.doswrite(handle, nullptr, 0);
    files.doscommit(handle);
    files.dosclose(handle);
    files.dos().remove(kJournalFile);
}

// True when there was one.
bool remove_pack_files(FilePrimitives& files, const Settings& s) {
    bool any = false;
    // The removal stands before the || so that all three files are tried even after one was found.
    for (StoreFile f : {StoreFile::Index, StoreFile::Pidlam, StoreFile::Heap})
        any = files.dos().remove(Journal::pack_name(Journal::file_name(s, f))).ok || any;
    return any;
}

// Can be run again after a stop at any step: a pack file that still exists marks a replacement not
// yet done, and one that is gone marks a finished one. This is what lets recover() complete the
// work of replace().
void finish_replace(FilePrimitives& files, const Settings& s, uint8_t replaced) {
    for (StoreFile f : {StoreFile::Index, StoreFile::Pidlam, StoreFile::Heap}) {
        if (!(replaced & Journal::bit(f))) continue;
        const std::string& name = Journal::file_name(s, f);
        const std::string fresh = Journal::pack_name(name);
        DosFiles& dos = files.dos();
        // Done already when the new file is gone (the renaming was cut short
        // after it).
        const DosResult probe = dos.open(fresh, kReadOnly);
        if (!probe.ok) continue;
        dos.close(probe.value);
        // The old file goes first because a DOS rename does not overwrite an existing name. A stop
        // between the two calls leaves the new file under its pack name, and the journal, not yet
        // discarded, brings the next open back here.
        dos.remove(name);
        if (!dos.rename(fresh, name).ok) files.chunkerror("pack could not rename " + fresh + " to " + name);
    }
}

}  // namespace

const std::string& Journal::file_name(const Settings& s, StoreFile f) {
    switch (f) {
        case StoreFile::Index: return s.index_file;
        case StoreFile::Pidlam: return s.pidlam_file;
        case StoreFile::Heap: break;
    }
    return s.heap_file;
}

bool Journal::write(const uint8_t* bytes, uint32_t n) {
    for (uint32_t done = 0; done < n;) {
        const uint16_t step = uint16_t(std::min<uint32_t>(kMaxTransfer, n - done));
        if (files_.doswrite(handle_, bytes + done, step) != step) return false;
        done += step;
    }
    return true;
}

// Starts a rollback journal and writes its header; the order is begin(), add(), sync(), and only
// then may the store files be overwritten. While a journal is begun, another call keeps its salt
// and its lengths, so a rollback goes back to the state before the first change.
bool Journal::begin(const FileLengths& committed) {
    if (begun()) return true;
    handle_ = files_.doscreate(kJournalFile);
    if (handle_ < 0) return false;
    // A fresh salt for each journal; every checksum in it depends on this value.
    salt_ = std::random_device{}();
    lengths_ = committed;
    buffer_.clear();
    const auto header = header_bytes(kRollback, salt_, lengths_);
    return write(header.data(), kHeaderSize);
}

// Only collects the entry in memory; it reaches the file with sync(). begin() must have run, since
// the checksum uses its salt.
void Journal::add(StoreFile file, uint32_t pos, const uint8_t* bytes, uint32_t n) {
    uint8_t head[kEntryHead] = {};
    head[kEntryFile] = uint8_t(file);
    put32(head + kEntryPosition, pos);
    put32(head + kEntryCount, n);
    // Position and count are part of the sum, so an image whose head was damaged is not written
    // back to the wrong place.
    uint32_t sum = checksum(salt_, head, kEntryChecksum);
    put32(head + kEntryChecksum, checksum(salt_, bytes, n, sum));
    buffer_.insert(buffer_.end(), head, head + kEntryHead);
    buffer_.insert(buffer_.end(), bytes, bytes + n);
}

// Appends the collected entries and makes the journal durable. The regions they cover may be
// overwritten only after Ok, or a stop could leave a file changed with no before-image on the
// disk. The buffer is emptied either way, so a later sync() does not write the same entries twice.
Journal::Outcome Journal::sync() {
    const bool written = write(buffer_.data(), uint32_t(buffer_.size()));
    buffer_.clear();
    if (!written) return Outcome::WriteFailed;
    return files_.doscommit(handle_) == 0 ? Outcome::Ok : Outcome::CommitFailed;
}

// Ends the commit. Once the journal is emptied there is nothing left to roll back with, so the
// store files must be durable before this is called.
void Journal::finish() {
    if (!begun()) return;
    const int16_t h = handle_;
    handle_ = -1;
    buffer_.clear();
    discard(files_, h);
}

// Undoes a commit within the running store. The handles come in the order index, PIDLAM, heap, as
// restore() subscripts them.
void Journal::roll_back(const std::array<int16_t, 3>& handles) {
    if (!begun()) return;
    // What add() collected was never written: nothing it covers was
    // overwritten. What sync() wrote is read back.
    buffer_.clear();
    Parsed parsed;
    std::vector<uint8_t> bytes = read_all(files_, handle_);
    // Without a readable header there are no images to put back, but the files are still cut to
    // the lengths that begin() was given.
    if (!parse(bytes, parsed)) parsed = Parsed{kRollback, lengths_, {}};
    parsed.lengths = lengths_;
    restore(files_, parsed, handles);
    finish();
}

// Puts finished pack files in the place of the store files whose bits are set in replaced. The
// pack files must be complete beforehand, because from the commit of the journal on, a stop is
// answered by finishing the replacement, not by undoing it.
void Journal::replace(FilePrimitives& files, const Settings& settings, uint8_t replaced) {
    const int16_t h = files.doscreate(kJournalFile);
    if (h < 0) files.chunkerror("write to journal failed");
    FileLengths l;
    // The index length field is reused for the bit set; recover() takes it from there.
    l.index = replaced;
    const auto header = header_bytes(kReplace, std::random_device{}(), l);
    if (files.doswrite(h, header.data(), kHeaderSize) != int32_t(kHeaderSize))
        files.chunkerror("write to journal failed");
    // This has to succeed before the first old file is removed: until then the old files are
    // whole, afterwards the journal says how to go on.
    if (files.doscommit(h) != 0) files.chunkerror("commit to disk failed");
    finish_replace(files, settings, replaced);
    discard(files, h);
}

// Brings the store files to a consistent state at open, by undoing a cut-short commit or
// completing a cut-short replacement, and reports which it was.
Recovery Journal::recover(FilePrimitives& files, const Settings& settings) {
    const int16_t h = files.dosopen(kJournalFile, kReadWrite);
    // With no journal, no replacement had been decided on, so pack files found here are leftovers
    // and are removed.
    if (h < 0) return remove_pack_files(files, settings) ? Recovery::PackDropped : Recovery::None;
    const std::vector<uint8_t> bytes = read_all(files, h);
    Parsed parsed;
    Recovery done = Recovery::None;
    if (parse(bytes, parsed) && parsed.kind == kRollback) {
        std::array<int16_t, 3> handles{};
        // A file that cannot be opened gives a negative handle, which restore() passes over.
        for (StoreFile f : {StoreFile::Index, StoreFile::Pidlam, StoreFile::Heap})
            handles[uint8_t(f) - 1] = files.dosopen(file_name(settings, f), kReadWrite);
        const bool ok = restore(files, parsed, handles);
        for (int16_t fh : handles)
            if (fh >= 0) files.dosclose(fh);
        if (!ok) {
            // The journal is closed but not emptied, so its images remain for another attempt.
            // This relies on chunkerror() not returning, since discard() further down would empty
            // it.
            files.dosclose(h);
            files.chunkerror("the journal could not be written back");
        }
        done = Recovery::RolledBack;
    } else if (parse(bytes, parsed) && parsed.kind == kReplace) {
        finish_replace(files, settings, uint8_t(parsed.lengths.index));
        done = Recovery::PackFinished;
    }
    // Comes last, so a stop during the work above leaves the journal for the next open to start
    // over from.
    discard(files, h);
    // An empty journal, or one whose header never reached the file: nothing
    // had been overwritten.
    if (done == Recovery::None && remove_pack_files(files, settings)) done = Recovery::PackDropped;
    return done;
}

}  // namespace store
