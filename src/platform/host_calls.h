// Host calls: the bytes FE 38 lo hi, an encoding the 8086 leaves unused, call
// C++ routine number hi*256+lo. The CPU has already stepped past the four
// bytes when the routine runs, so the routine sees the state the 8086 code
// will continue from and may change any register, IP and CS included.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

constexpr uint8_t kHostCallOpcode = 0xFE;
constexpr uint8_t kHostCallModrm = 0x38;

using HostRoutine = std::function<void()>;

// Raised when 8086 code executes a host call that nothing registered.
struct UnknownHostCall : std::runtime_error {
    explicit UnknownHostCall(uint16_t number)
        : std::runtime_error("unknown host call " + std::to_string(number)), number(number) {}
    uint16_t number;
};

class HostCalls {
public:
    // Registers a routine and returns its number.
    uint16_t add(std::string name, HostRoutine routine) {
        if (routines_.size() >= 0x10000) throw std::length_error("host call table full");
        routines_.push_back({std::move(name), std::move(routine)});
        return uint16_t(routines_.size() - 1);
    }
    void call(uint16_t number) {
        if (number >= routines_.size()) throw UnknownHostCall(number);
        routines_[number].routine();
    }
    const std::string& name(uint16_t number) const { return routines_.at(number).name; }
    size_t size() const { return routines_.size(); }

private:
    struct Entry {
        std::string name;
        HostRoutine routine;
    };
    std::vector<Entry> routines_;
};

}  // namespace platform
