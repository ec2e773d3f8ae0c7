// Layer 2's services over the PC's DOS and clocks.
#include "store/pc_services.h"

#include <ctime>

#include "platform/bios/clock.h"

namespace store {

namespace {
// On success the second member carries the call's value cut to 16 bits, on failure the error code,
// so a caller has to look at the first member before reading it.
template <typename T>
DosResult result(const platform::dos::Result<T>& r) {
    return r.ok() ? DosResult{true, uint16_t(r.value)} : DosResult{false, r.error};
}
// For calls that give back only an error code, where zero means success.
DosResult status(uint16_t error) { return error == 0 ? DosResult{true, 0} : DosResult{false, error}; }
}  // namespace

DosResult PcDosFiles::open(const std::string& path, uint8_t access) { return result(dos_.open(path, access)); }

DosResult PcDosFiles::create(const std::string& path, uint16_t attribute) {
    return result(dos_.create(path, attribute));
}

DosResult PcDosFiles::read(uint16_t handle, uint8_t* buffer, uint16_t count) {
    // The span takes its length from `count` alone, so `buffer` must have room for that many
    // bytes.
    return result(dos_.read(handle, std::span<uint8_t>(buffer, count)));
}

DosResult PcDosFiles::write(uint16_t handle, const uint8_t* buffer, uint16_t count) {
    return result(dos_.write(handle, std::span<const uint8_t>(buffer, count)));
}

DosResult PcDosFiles::close(uint16_t handle) { return status(dos_.close(handle)); }

SeekResult PcDosFiles::seek(uint16_t handle, int32_t offset, SeekFrom from) {
    // The cast carries the number over unchanged, so both enums must number their origins alike.
    auto r = dos_.seek(handle, offset, platform::dos::SeekOrigin(uint8_t(from)));
    // Built here because `result` would cut the position to 16 bits: 70000 would come back as
    // 4464.
    return r.ok() ? SeekResult{true, r.value, 0} : SeekResult{false, 0, r.error};
}

DosResult PcDosFiles::remove(const std::string& path) { return status(dos_.remove(path)); }

uint32_t PcClock::ticks_since_midnight() { return platform::bios::ticks_since_midnight(); }

DateTime PcClock::now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // `tm` counts years from 1900 and months from 0, while its weekday already has Sunday as 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     local.tm_wday};
}

}  // namespace store
