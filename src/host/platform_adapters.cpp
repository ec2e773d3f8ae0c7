// The run-time system's interfaces over the PC's DOS and clocks.
#include "host/platform_adapters.h"

#include <ctime>

#include "platform/bios/clock.h"

namespace host {

using store::DosResult;
using store::SeekResult;

namespace {
// On failure the value field carries the DOS error code, so callers must test the flag first. A
// success value is cut to 16 bits, which suits handles and byte counts.
template <typename T>
DosResult result(const platform::dos::Result<T>& r) {
    return r.ok() ? DosResult{true, uint16_t(r.value)} : DosResult{false, r.error};
}
// For calls that return only an error code: 0 becomes success with the value 0.
DosResult status(uint16_t error) { return error == 0 ? DosResult{true, 0} : DosResult{false, error}; }
}  // namespace

bool DosHandles::write(uint16_t handle, const uint8_t* bytes, size_t n) {
    while (n > 0) {
        // One call moves at most 65535 bytes; 70000 bytes go as 65535 and then 4465.
        const size_t chunk = n < 0xFFFF ? n : 0xFFFF;
        const auto written = dos_.write(handle, {bytes, chunk});
        // A call that writes nothing without an error would repeat forever, so it counts as a
        // failure. Bytes from earlier rounds stay written.
        if (!written.ok() || written.value == 0) return false;
        // Advancing by the count actually written lets a short write resume where it stopped.
        bytes += written.value;
        n -= written.value;
    }
    return true;
}

// Makes a single call, so a request above 65535 bytes comes back short. -1 means an error, while 0
// is a valid count.
long DosHandles::read(uint16_t handle, uint8_t* bytes, size_t n) {
    const auto got = dos_.read(handle, {bytes, n < 0xFFFF ? n : 0xFFFF});
    return got.ok() ? long(got.value) : -1;
}

// A failed query gives the same answer as a handle that is not a device.
bool DosHandles::is_device(uint16_t handle) {
    const auto device = dos_.is_device(handle);
    return device.ok() && device.value;
}

memory::DosMemory::Allocation DosArenaMemory::allocate(uint16_t paragraphs) {
    const platform::dos::Allocation a = dos_.allocate(paragraphs);
    return {a.error, a.segment, a.largest};
}

uint16_t DosArenaMemory::release(uint16_t segment) { return dos_.free(segment); }

DosResult DosFileServices::open(const std::string& path, uint8_t access) { return result(dos_.open(path, access)); }

DosResult DosFileServices::create(const std::string& path, uint16_t attribute) {
    return result(dos_.create(path, attribute));
}

DosResult DosFileServices::read(uint16_t handle, uint8_t* buffer, uint16_t count) {
    return result(dos_.read(handle, std::span<uint8_t>(buffer, count)));
}

DosResult DosFileServices::write(uint16_t handle, const uint8_t* buffer, uint16_t count) {
    return result(dos_.write(handle, std::span<const uint8_t>(buffer, count)));
}

DosResult DosFileServices::close(uint16_t handle) { return status(dos_.close(handle)); }

SeekResult DosFileServices::seek(uint16_t handle, int32_t offset, store::SeekFrom from) {
    // The cast keeps the number, so both enumerations must number their origins alike.
    auto r = dos_.seek(handle, offset, platform::dos::SeekOrigin(uint8_t(from)));
    // The position bypasses result(), whose 16-bit value would turn 70000 into 4464.
    return r.ok() ? SeekResult{true, r.value, 0} : SeekResult{false, 0, r.error};
}

DosResult DosFileServices::remove(const std::string& path) { return status(dos_.remove(path)); }

DosResult DosFileServices::rename(const std::string& from, const std::string& to) {
    return status(dos_.rename(from, to));
}

DosResult DosFileServices::commit(uint16_t handle) { return status(dos_.commit(handle)); }

DosResult DosFileServices::set_binary(uint16_t handle, bool binary) {
    return status(dos_.set_binary(handle, binary));
}

uint32_t PcClock::ticks_since_midnight() { return platform::bios::ticks_since_midnight(); }

store::DateTime PcClock::now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become 2024 and 3 (March). The
    // weekday passes unchanged, with Sunday as 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     local.tm_wday};
}

}  // namespace host
