// A fresh layer 2 of the store (the chunk store) on test files: recording
// standard streams, a throwing run-time error routine, a fake DOS with
// failures on demand, the test store's configuration, and the PID maker
// over a clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/memory.h"
#include "store/chunks/chunk_store.h"
#include "store/pids/pid_generator.h"
#include "support/fake_clock.h"
#include "support/fake_dos.h"
#include "support/fakes.h"
#include "support/recording_streams.h"
#include "support/store_config.h"

namespace test_support {

class StoreTest : public ::testing::Test {
protected:
    StoreTest() { dos.put("7layer.sys", store_config()); }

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
    template <typename F>
    std::string ended(F act) {
        return test_support::ended(act);
    }

    static constexpr uint32_t kEntryArea = 0x20000;
    static constexpr uint32_t kDataArea = 0x30000;
    static constexpr uint32_t kBufferArea = 0x40000;

    RecordingStreams streams;
    ThrowingFatal fatal;
    FakeDos dos;
    FakeClock clock;
    std::unique_ptr<platform::Memory> memory = std::make_unique<platform::Memory>();
    store::FilePrimitives files{dos, streams.out, fatal};
    store::ChunkStore store{*memory, files};
    store::PidMaker pids{clock, store.settings().machine_id};
};

}  // namespace test_support
