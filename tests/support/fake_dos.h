// DOS file services over files held in the test, with DOS error codes and
// failures on demand. Names compare case-insensitively with '/' and '\'
// alike; a name whose folder was never made fails to create with error 3.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "store/config/dos_files.h"

namespace test_support {

// Files live in a map from normalised name to bytes, and a handle holds only a name, an access
// mode and a position, so every read, write or seek looks the file up again and handles on the
// same file see each other's changes. Each DOS call first counts itself, then asks failure()
// whether the test has queued an error for it, and only then makes its own checks. A queued error
// therefore wins over the natural one, and failed calls are counted too.
class FakeDos : public store::DosFiles {
public:
    using Bytes = std::vector<uint8_t>;
    // The values index calls_, whose size must grow with this list.
    enum class Op { Open, Create, Read, Write, Close, Seek, Remove, Rename, Commit };

    // --- the test's side -----------------------------------------------------
    void put(const std::string& name, const Bytes& bytes) { files_[key(name)] = bytes; }
    void put(const std::string& name, const std::string& text) {
        put(name, Bytes(text.begin(), text.end()));
    }
    bool exists(const std::string& name) const { return files_.count(key(name)) != 0; }
    const Bytes& bytes(const std::string& name) const { return files_.at(key(name)); }
    std::string text(const std::string& name) const {
        const Bytes& b = bytes(name);
        return std::string(b.begin(), b.end());
    }
    void make_folder(const std::string& name) { folders_.insert(key(name)); }
    // Every file, by its name as this DOS compares names (see key).
    const std::map<std::string, Bytes>& all() const { return files_; }
    // A name as the files are kept: lower case, backslashes, no drive or
    // leading backslash.
    static std::string key(const std::string& name) {
        std::string k;
        // For example "C:/Data/X.SYS" becomes "c:\data\x.sys" here, and the next two steps leave
        // "data\x.sys". Drive letters other than C stay part of the name.
        for (char c : name) k += c == '/' ? '\\' : char(std::tolower(static_cast<unsigned char>(c)));
        if (k.rfind("c:", 0) == 0) k = k.substr(2);
        if (!k.empty() && k[0] == '\\') k = k.substr(1);
        return k;
    }

    // The next call of `op` (on `name`, when given) fails with `code`. For
    // Read and Write a code of 0 makes the call transfer `short_count` bytes.
    void fail(Op op, uint16_t code, std::string name = "", uint16_t short_count = 0) {
        // Failures queue up, and each is used once. An empty name matches any file, so where
        // several entries fit a call, the one queued first is taken.
        failures_.push_back({op, code, key(name), short_count});
    }
    int calls(Op op) const { return calls_[int(op)]; }
    size_t open_handles() const { return handles_.size(); }
    std::string name_of(uint16_t handle) const { return handles_.at(handle).name; }

    // --- DOS -----------------------------------------------------------------
    store::DosResult open(const std::string& path, uint8_t access) override {
        ++calls_[int(Op::Open)];
        if (auto f = failure(Op::Open, path)) return {false, f->code};
        // A missing file is reported before a bad access mode: error 2 comes ahead of 12.
        if (!exists(path)) return {false, 2};
        if (access > 2) return {false, 12};
        return new_handle(path, access);
    }
    store::DosResult create(const std::string& path, uint16_t) override {
        ++calls_[int(Op::Create)];
        if (auto f = failure(Op::Create, path)) return {false, f->code};
        std::string k = key(path);
        size_t slash = k.rfind('\\');
        // Only the immediate parent is looked up: "a\b\x.dat" needs make_folder("a\b"), not "a" as
        // well. A name without a backslash needs no folder, and put() skips this check altogether.
        if (slash != std::string::npos && slash > 0 && !folders_.count(k.substr(0, slash)))
            return {false, 3};
        files_[k].clear();
        return new_handle(path, 2);
    }
    store::DosResult read(uint16_t handle, uint8_t* buffer, uint16_t count) override {
        ++calls_[int(Op::Read)];
        auto h = handles_.find(handle);
        // An unknown handle has an empty name, so only a failure queued without a name can hit it;
        // otherwise it gets error 6.
        std::string name = h == handles_.end() ? "" : h->second.name;
        if (auto f = failure(Op::Read, name)) {
            if (f->code) return {false, f->code};
            count = std::min(count, f->short_count);
        }
        if (h == handles_.end()) return {false, 6};
        if (h->second.access == 1) return {false, 5};
        Bytes& b = files_[key(name)];
        uint32_t pos = h->second.position;
        // The test on pos comes first because b.size() - pos would wrap round after a seek past
        // the end. With 100 bytes and pos at 90, a request for 35 gives 10; at or past the end the
        // call succeeds with 0.
        uint16_t n = pos >= b.size() ? 0 : uint16_t(std::min<size_t>(count, b.size() - pos));
        if (n) std::memcpy(buffer, b.data() + pos, n);
        h->second.position += n;
        return {true, n};
    }
    store::DosResult write(uint16_t handle, const uint8_t* buffer, uint16_t count) override {
        ++calls_[int(Op::Write)];
        auto h = handles_.find(handle);
        std::string name = h == handles_.end() ? "" : h->second.name;
        if (auto f = failure(Op::Write, name)) {
            if (f->code) return {false, f->code};
            // A short write is still a success: with short_count 10, a write of 35 bytes stores
            // 10, moves the position by 10 and returns 10, so the caller has to compare the
            // counts.
            count = std::min(count, f->short_count);
        }
        if (h == handles_.end()) return {false, 6};
        if (h->second.access == 0) return {false, 5};
        Bytes& b = files_[key(name)];
        uint32_t pos = h->second.position;
        if (count == 0) b.resize(pos, 0);  // a write of nothing ends the file here
        // A write after a seek past the end fills the gap with zeros: 5 bytes at position 20 of a
        // 10-byte file make it 25 long, with bytes 10 to 19 zero.
        if (b.size() < pos + count) b.resize(pos + count, 0);
        if (count) std::memcpy(b.data() + pos, buffer, count);
        h->second.position += count;
        return {true, count};
    }
    store::DosResult close(uint16_t handle) override {
        ++calls_[int(Op::Close)];
        auto h = handles_.find(handle);
        // A queued failure leaves the handle open, so it still counts in open_handles() and
        // against handle_limit.
        if (auto f = failure(Op::Close, h == handles_.end() ? "" : h->second.name))
            return {false, f->code};
        if (h == handles_.end()) return {false, 6};
        handles_.erase(h);
        return {true, 0};
    }
    store::SeekResult seek(uint16_t handle, int32_t offset, store::SeekFrom from) override {
        ++calls_[int(Op::Seek)];
        auto h = handles_.find(handle);
        if (auto f = failure(Op::Seek, h == handles_.end() ? "" : h->second.name))
            return {false, 0, f->code};
        if (h == handles_.end()) return {false, 0, 6};
        uint32_t base = from == store::SeekFrom::Start ? 0
                        : from == store::SeekFrom::Current
                            ? h->second.position
                            : uint32_t(files_[key(h->second.name)].size());
        // A negative offset works through unsigned wrap-around: base 100 with offset -35 gives 65.
        // The position may lie past the end, and the file does not grow until something is written
        // there.
        h->second.position = base + uint32_t(offset);
        return {true, h->second.position, 0};
    }
    store::DosResult remove(const std::string& path) override {
        ++calls_[int(Op::Remove)];
        if (auto f = failure(Op::Remove, path)) return {false, f->code};
        return files_.erase(key(path)) ? store::DosResult{true, 0} : store::DosResult{false, 2};
    }
    store::DosResult rename(const std::string& from, const std::string& to) override {
        ++calls_[int(Op::Rename)];
        if (auto f = failure(Op::Rename, from)) return {false, f->code};
        if (!exists(from)) return {false, 2};
        // An existing target is refused, never replaced, so renaming a file to its own name also
        // gives error 5.
        if (exists(to)) return {false, 5};
        files_[key(to)] = files_[key(from)];
        files_.erase(key(from));
        return {true, 0};
    }
    store::DosResult commit(uint16_t handle) override {
        ++calls_[int(Op::Commit)];
        auto h = handles_.find(handle);
        if (auto f = failure(Op::Commit, h == handles_.end() ? "" : h->second.name))
            return {false, f->code};
        if (h == handles_.end()) return {false, 6};
        // This is the name as passed to open or create, not its key() form, so tests compare
        // against the caller's spelling.
        committed_.push_back(h->second.name);
        return {true, 0};
    }
    // The names of the files committed, in order.
    const std::vector<std::string>& committed() const { return committed_; }

    uint16_t handle_limit = 20;

private:
    struct Handle {
        std::string name;
        // 0 is read only, 1 write only and 2 both; read refuses 1 and write refuses 0, each with
        // error 5.
        uint8_t access;
        uint32_t position = 0;
    };
    struct Failure {
        Op op;
        uint16_t code;
        std::string name;
        uint16_t short_count;
    };
    std::optional<Failure> failure(Op op, const std::string& name) {
        std::string k = key(name);
        for (auto it = failures_.begin(); it != failures_.end(); ++it) {
            if (it->op == op && (it->name.empty() || it->name == k)) {
                // Copied out before the erase, which invalidates the iterator.
                Failure f = *it;
                failures_.erase(it);
                return f;
            }
        }
        return std::nullopt;
    }
    store::DosResult new_handle(const std::string& path, uint8_t access) {
        if (handles_.size() >= handle_limit) return {false, 4};
        // Numbers start at 5 because DOS gives 0 to 4 to the standard devices. The lowest free one
        // is reused: with 5, 6 and 7 open, closing 6 makes the next open return 6.
        uint16_t h = 5;
        while (handles_.count(h)) ++h;
        handles_[h] = {path, access, 0};
        return {true, h};
    }

    std::map<std::string, Bytes> files_;
    std::set<std::string> folders_;
    std::map<uint16_t, Handle> handles_;
    std::vector<Failure> failures_;
    std::vector<std::string> committed_;
    mutable int calls_[9] = {};
};

}  // namespace test_support
