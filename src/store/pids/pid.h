// The persistent identifier: 16 bytes that name an object across runs and
// machines. Layout (little-endian): serial at 0 (16-bit), machine id at 2
// (6 bytes), creation time at 8 (signed 32-bit seconds since 1970), random
// part at 12 (32-bit). PIDs compare only as whole 16-byte values.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/little_endian.h"
#include "base/streams.h"
#include "platform/memory.h"

namespace store {

constexpr uint32_t kPidSize = 16;
constexpr uint32_t kPidSerial = 0;
constexpr uint32_t kPidMachine = 2;
constexpr uint32_t kPidTime = 8;
constexpr uint32_t kPidRandom = 12;

// The machine id field: three 16-bit words, each little-endian.
using MachineId = std::array<uint16_t, 3>;

struct Pid {
    std::array<uint8_t, kPidSize> bytes{};

    uint16_t serial() const { return uint16_t(base::get_le(bytes.data() + kPidSerial, 2)); }
    int32_t creation_time() const { return int32_t(word32(kPidTime)); }
    uint32_t random_part() const { return word32(kPidRandom); }
    bool nil() const { return *this == Pid{}; }
    bool operator==(const Pid&) const = default;

    void set_serial(uint16_t v) { set32(kPidSerial, v, 2); }
    void set_creation_time(int32_t v) { set32(kPidTime, uint32_t(v), 4); }
    void set_random_part(uint32_t v) { set32(kPidRandom, v, 4); }

    static Pid from(const uint8_t* p) {
        Pid pid;
        std::memcpy(pid.bytes.data(), p, kPidSize);
        return pid;
    }
    static Pid read(const platform::Memory& m, uint32_t address) {
        Pid pid;
        m.read_block(address, pid.bytes.data(), kPidSize);
        return pid;
    }
    void write(platform::Memory& m, uint32_t address) const {
        m.write_block(address, bytes.data(), kPidSize);
    }

private:
    uint32_t word32(uint32_t at) const { return base::get_le(bytes.data() + at, 4); }
    void set32(uint32_t at, uint32_t v, int n) { base::put_le(bytes.data() + at, v, n); }
};

// The hash key of the PID table and the index: the serial as a signed
// number plus the creation time, in 32-bit arithmetic, masked to 31 bits.
inline int32_t hash_key(const Pid& pid) {
    uint32_t sum = uint32_t(int32_t(int16_t(pid.serial()))) + uint32_t(pid.creation_time());
    return int32_t(sum & 0x7FFFFFFF);
}

// The 56-character text "Www Mmm dd hh:mm:ss yyyy ssss:mm mm mm mm mm mm:rrrrrrrr".
std::string pidtext(const Pid& pid);
// Writes that text to `out` with no line end.
void printpid(base::OutputStream& out, const Pid& pid);

// Spreads PIDs over a C++ hash table (the hash key alone clusters PIDs made
// one after another).
struct PidHash {
    size_t operator()(const Pid& pid) const {
        uint64_t a, b;
        std::memcpy(&a, pid.bytes.data(), 8);
        std::memcpy(&b, pid.bytes.data() + 8, 8);
        uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full;
        return size_t(h ^ (h >> 29));
    }
};

}  // namespace store
