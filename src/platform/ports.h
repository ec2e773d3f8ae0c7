// The PC's I/O port bus: IN and OUT reach the device that claims the port.
// Unclaimed ports read as FFh and ignore writes, as an empty ISA bus does.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace platform {

class PortDevice {
public:
    virtual ~PortDevice() = default;
    virtual uint8_t in8(uint16_t port) = 0;
    virtual void out8(uint16_t port, uint8_t value) = 0;
};

class PortBus {
public:
    void attach(uint16_t port, PortDevice* device) { devices_[port] = device; }
    void attach_range(uint16_t first, uint16_t last, PortDevice* device) {
        for (uint32_t p = first; p <= last; ++p) devices_[uint16_t(p)] = device;
    }
    void detach(uint16_t port) { devices_.erase(port); }

    uint8_t in8(uint16_t port) const {
        auto it = devices_.find(port);
        return it == devices_.end() ? 0xFF : it->second->in8(port);
    }
    void out8(uint16_t port, uint8_t value) const {
        auto it = devices_.find(port);
        if (it != devices_.end()) it->second->out8(port, value);
    }
    // A 16-bit access is two byte accesses, low byte to the lower port: so
    // OUT DX,AX to an index port writes the index and then its data register.
    uint16_t in16(uint16_t port) const {
        return uint16_t(in8(port) | (in8(uint16_t(port + 1)) << 8));
    }
    void out16(uint16_t port, uint16_t value) const {
        out8(port, uint8_t(value));
        out8(uint16_t(port + 1), uint8_t(value >> 8));
    }

private:
    std::unordered_map<uint16_t, PortDevice*> devices_;
};

}  // namespace platform
