// A commit cut off at every step: the run is stopped before each DOS call
// that changes a file (a write is cut half way), then the store is opened
// again from what the files hold. Two ends are tried at each step: a killed
// run (everything written so far is in the files) and a stopped machine
// (only what was committed to the disk is there; names made and removed
// stay as they are). Whatever the step, the reopened store is sound and
// holds either the objects of the last commit or those of the new one, all
// of one or all of the other. The recovery itself is cut off too.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "store/chunks/chunk_store.h"
#include "support/fake_dos.h"
#include "support/fakes.h"
#include "support/recording_streams.h"
#include "support/store_config.h"

namespace store {
namespace {

using test_support::FakeDos;
using Files = std::map<std::string, FakeDos::Bytes>;

struct Crash {};

// DOS files that stop the run before the n-th change, and keep what a
// stopped machine would still have: the bytes of each file as its last
// commit left them.
class CrashingDos : public DosFiles {
public:
    CrashingDos(const Files& files, int crash_at) : crash_at_(crash_at), durable_(files) {
        for (const auto& [name, bytes] : files) dos_.put(name, bytes);
    }
    const Files& killed() const { return dos_.all(); }
    const Files& stopped() const { return durable_; }
    int changes() const { return changes_; }

    DosResult open(const std::string& p, uint8_t a) override { return dos_.open(p, a); }
    DosResult create(const std::string& p, uint16_t a) override {
        change();
        DosResult r = dos_.create(p, a);
        if (r.ok) durable_[FakeDos::key(p)].clear();
        return r;
    }
    DosResult read(uint16_t h, uint8_t* b, uint16_t n) override { return dos_.read(h, b, n); }
    DosResult write(uint16_t h, const uint8_t* b, uint16_t n) override {
        if (++changes_ == crash_at_) {
            dos_.write(h, b, uint16_t(n / 2));  // a torn write
            throw Crash{};
        }
        return dos_.write(h, b, n);
    }
    DosResult close(uint16_t h) override { return dos_.close(h); }
    SeekResult seek(uint16_t h, int32_t o, SeekFrom f) override { return dos_.seek(h, o, f); }
    DosResult remove(const std::string& p) override {
        change();
        DosResult r = dos_.remove(p);
        if (r.ok) durable_.erase(FakeDos::key(p));
        return r;
    }
    DosResult rename(const std::string& from, const std::string& to) override {
        change();
        DosResult r = dos_.rename(from, to);
        if (r.ok) {
            durable_[FakeDos::key(to)] = durable_[FakeDos::key(from)];
            durable_.erase(FakeDos::key(from));
        }
        return r;
    }
    DosResult commit(uint16_t h) override {
        change();
        DosResult r = dos_.commit(h);
        if (r.ok) durable_[FakeDos::key(dos_.name_of(h))] = dos_.bytes(dos_.name_of(h));
        return r;
    }

private:
    void change() {
        if (++changes_ == crash_at_) throw Crash{};
    }
    FakeDos dos_;
    int crash_at_;
    int changes_ = 0;
    Files durable_;
};

// A chunk store over some DOS files, with what it needs around it.
struct Store {
    explicit Store(DosFiles& dos) : files(dos, streams.out, fatal), store(*memory, files) {}
    test_support::RecordingStreams streams;
    test_support::ThrowingFatal fatal;
    std::unique_ptr<platform::Memory> memory = std::make_unique<platform::Memory>();
    FilePrimitives files;
    ChunkStore store;

    static constexpr uint32_t kEntry = 0x20000, kData = 0x30000, kBuffer = 0x40000;
    void put(const Pid& pid, const std::string& bytes) {
        for (uint32_t i = 0; i < kEntrySize; ++i) memory->write8(kEntry + i, 0);
        pid.write(*memory, kEntry);
        memory->write8(kEntry + kEntryFlags, kFlagHaspids);
        memory->write_block(kData, bytes.data(), bytes.size());
        store.putchunk(kEntry, kData, uint16_t(bytes.size()));
    }
    // The object's bytes, or "" when the store does not hold it.
    std::string get(const Pid& pid) {
        Record r;
        int32_t at = 0;
        if (!store.findentry(pid, r, at)) return "";
        store.getchunk(pid, kBuffer, r.size());
        std::string s(r.size(), '\0');
        memory->read_block(kBuffer, s.data(), s.size());
        return s;
    }
};

Pid pid_of(uint16_t serial, int32_t time) {
    Pid p;
    p.set_serial(serial);
    p.set_creation_time(time);
    p.set_random_part(0x5EED0000u + serial);
    p.bytes[2] = 1;
    return p;
}

using Objects = std::map<int, std::string>;  // by serial; "" for absent

class CommitCrashTest : public ::testing::Test {
protected:
    // Thirty objects in six buckets (chains through the overflow area),
    // committed by closedb.
    CommitCrashTest() {
        FakeDos dos;
        dos.put("7layer.sys", test_support::store_config());
        Store s(dos);
        s.store.opendb("setup");
        for (int i = 0; i < 30; ++i) {
            old_[i] = "old object " + std::to_string(i) + std::string(size_t(i % 4), '.');
            s.put(pid(i), old_[i]);
        }
        s.store.closedb();
        base_ = dos.all();
        base_.erase("logfile");
        new_ = old_;
        for (int i = 0; i < 10; ++i) new_[i] = "NEW object " + std::to_string(i) + std::string(size_t(i % 4), '!');
        for (int i = 10; i < 15; ++i) new_[i] = "resized object " + std::to_string(i);
        // Enough new objects, in the same six buckets, to expand the index.
        for (int i = 100; i < 170; ++i) new_[i] = "added " + std::to_string(i);
        for (const auto& [i, bytes] : new_)
            if (!old_.count(i)) old_[i] = "";
    }
    static Pid pid(int i) { return pid_of(uint16_t(i), 1000 + (i % 6) * 100 - i); }

    // The transaction: every object stored (changed or not), then the commit.
    void transaction(Store& s) {
        s.store.opendb("run");
        for (const auto& [i, bytes] : new_) s.put(pid(i), bytes);
        s.store.commit();
        s.store.closedb();
    }

    // Opens the store from `files`; stops it at `crash_at` when given.
    // Which of the two states it holds: "old", "new", or what is wrong.
    std::string reopen(const Files& files, int crash_at, Files* left = nullptr, bool stopped = false) {
        CrashingDos dos(files, crash_at);
        Store s(dos);
        try {
            s.store.opendb("again");
            bool is_old = true, is_new = true;
            for (const auto& [i, bytes] : new_) {
                const std::string got = s.get(pid(i));
                is_old = is_old && got == old_[i];
                is_new = is_new && got == bytes;
            }
            const bool sound = s.store.header_faults().empty();
            s.store.closedb();
            if (!sound) return "unsound header";
            if (dos.killed().count("7layer.jnl")) return "journal left";
            return is_new ? "new" : is_old ? "old" : "a mixture";
        } catch (const Crash&) {
            if (left) *left = stopped ? dos.stopped() : dos.killed();
            return "crashed";
        } catch (const test_support::Ended&) {
            return "refused: " + s.streams.out_text();
        }
    }

    Objects old_, new_;
    Files base_;
};

TEST_F(CommitCrashTest, UncutTheTransactionGivesTheNewObjects) {
    CrashingDos dos(base_, 0);
    Store s(dos);
    transaction(s);
    EXPECT_EQ(reopen(dos.killed(), 0), "new");
    EXPECT_EQ(reopen(dos.stopped(), 0), "new") << "a commit has reached the disk when it returns";
    EXPECT_GT(s.store.header().bucketcount(), 100) << "the transaction expands the index";
}

TEST_F(CommitCrashTest, EveryStepOfTheCommitLeavesOneStateOrTheOther) {
    int steps = 0;
    {
        CrashingDos dos(base_, 0);
        Store s(dos);
        transaction(s);
        steps = dos.changes();
    }
    ASSERT_GT(steps, 10);
    int old_seen = 0, new_seen = 0;
    for (int at = 1; at <= steps; ++at) {
        for (bool stopped : {false, true}) {
            CrashingDos dos(base_, at);
            Store s(dos);
            try {
                transaction(s);
            } catch (const Crash&) {
            }
            const Files& left = stopped ? dos.stopped() : dos.killed();
            const std::string state = reopen(left, 0);
            ASSERT_TRUE(state == "old" || state == "new")
                << "cut before change " << at << (stopped ? " (machine stopped)" : " (run killed)") << ": "
                << state;
            (state == "old" ? old_seen : new_seen)++;

            // The recovery cut off at each of its own steps, then run again.
            for (int again = 1; again < 40; ++again) {
                Files after;
                if (reopen(left, again, &after, stopped) != "crashed") break;
                EXPECT_EQ(reopen(after, 0), state)
                    << "cut before change " << at << ", its recovery before change " << again;
            }
        }
    }
    EXPECT_GT(old_seen, 0);
    EXPECT_GT(new_seen, 0);
}

TEST_F(CommitCrashTest, AStoreWithoutJournalIsOpenedWithoutWritingAnything) {
    CrashingDos dos(base_, 0);
    Store s(dos);
    s.store.opendb("look");
    EXPECT_EQ(s.get(pid(3)), old_[3]);
    s.store.closedb();
    // The log is the only file an open makes.
    Files files = dos.killed();
    files.erase("logfile");
    EXPECT_EQ(files, base_);
}

}  // namespace
}  // namespace store
