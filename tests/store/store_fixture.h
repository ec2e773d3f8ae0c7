// A fresh layer 2 on test files: standard streams that collect their text,
// a throwing run-time error routine, a fake DOS with failures on demand and a
// clock the test sets. The configuration names the files "index", "heap",
// "pidlam" and "oldindex" at the top of drive C:.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "memory/fakes.h"
#include "platform/memory.h"
#include "store/fake_dos.h"
#include "store/store.h"

namespace testing_fakes {

struct FakeClock : store::Clock {
    uint32_t ticks = 0x1234;
    store::DateTime time{2000, 2, 29, 12, 34, 56, 0};
    uint32_t ticks_since_midnight() override { return ticks; }
    store::DateTime now() override { return time; }
};

inline const char* kConfig =
    "INDEXFILE=index\r\nHEAPFILE=heap\r\nPIDLAMFILE=pidlam\r\nNEWINDEX=newindex\r\n"
    "OLDINDEX=oldindex\r\nMACHINEID=1 2 ff\r\n";

class StoreTest : public ::testing::Test {
protected:
    StoreTest() { dos.put("7layer.sys", std::string(kConfig)); }

    // A PID made the way newpid makes them, with a chosen serial and time.
    static store::Pid pid_of(uint16_t serial, int32_t time, uint32_t random = 0x5EED) {
        store::Pid p;
        p.set_serial(serial);
        p.set_creation_time(time);
        p.set_random_part(random);
        p.bytes[2] = 1;
        p.bytes[4] = 2;
        p.bytes[6] = 0xFF;
        return p;
    }
    // A 35-byte entry in emulated memory at `at`, as the PID table holds it.
    uint32_t entry_at(uint32_t at, const store::Pid& pid, uint8_t attr = 0x18, uint8_t mask = 0xFF,
                      uint8_t flags = store::kFlagHaspids) {
        for (uint32_t i = 0; i < store::kEntrySize; ++i) memory->write8(at + i, 0);
        pid.write(*memory, at);
        memory->write8(at + store::kEntryAttr, attr);
        memory->write8(at + store::kEntryAttrmask, mask);
        memory->write8(at + store::kEntryFlags, flags);
        return at;
    }
    void fill(uint32_t at, const std::string& bytes) {
        memory->write_block(at, bytes.data(), bytes.size());
    }
    std::string bytes_at(uint32_t at, size_t n) {
        std::string s(n, '\0');
        memory->read_block(at, s.data(), n);
        return s;
    }
    // Stores `bytes` under `pid` through putchunk, the entry at kEntryArea.
    void put(const store::Pid& pid, const std::string& bytes) {
        uint32_t e = entry_at(kEntryArea, pid);
        fill(kDataArea, bytes);
        store.putchunk(e, kDataArea, uint16_t(bytes.size()));
    }
    std::string get(const store::Pid& pid, size_t n) {
        store.getchunk(pid, kBufferArea, uint16_t(n));
        return bytes_at(kBufferArea, n);
    }
    // The message the run-time error routine received from `act`.
    template <typename F>
    std::string ended(F act) {
        try {
            act();
        } catch (const Ended& e) {
            return e.what();
        }
        return "(returned)";
    }

    static constexpr uint32_t kEntryArea = 0x20000;
    static constexpr uint32_t kDataArea = 0x30000;
    static constexpr uint32_t kBufferArea = 0x40000;

    Streams streams;
    ThrowingFatal fatal;
    FakeDos dos;
    FakeClock clock;
    std::unique_ptr<platform::Memory> memory = std::make_unique<platform::Memory>();
    store::FilePrimitives files{dos, streams, fatal};
    store::Store store{*memory, files, clock};
};

}  // namespace testing_fakes
