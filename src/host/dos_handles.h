// The standard streams' view of the DOS: the handles of the current
// process, so text written while the child runs goes where the child's
// handles 1 and 2 lead.
#pragma once

#include "io/stream.h"
#include "platform/dos/dos.h"

namespace host {

class DosHandles : public io::HandleIo {
public:
    explicit DosHandles(platform::dos::Dos& dos) : dos_(dos) {}

    bool write(uint16_t handle, const uint8_t* bytes, size_t n) override {
        while (n > 0) {
            const size_t chunk = n < 0xFFFF ? n : 0xFFFF;
            const auto written = dos_.write(handle, {bytes, chunk});
            if (!written.ok() || written.value == 0) return false;
            bytes += written.value;
            n -= written.value;
        }
        return true;
    }
    long read(uint16_t handle, uint8_t* bytes, size_t n) override {
        const auto got = dos_.read(handle, {bytes, n < 0xFFFF ? n : 0xFFFF});
        return got.ok() ? long(got.value) : -1;
    }
    bool is_device(uint16_t handle) override {
        const auto device = dos_.is_device(handle);
        return device.ok() && device.value;
    }

private:
    platform::dos::Dos& dos_;
};

}  // namespace host
