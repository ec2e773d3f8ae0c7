// Test stand-ins for what the areas are wired to: run-time error routines
// that throw, and DOS memory blocks with errors on demand.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include <algorithm>
#include <functional>
#include <vector>

#include "base/fatal.h"
#include "memory/dos_memory.h"

namespace test_support {

// What the run-time error routine was called with; it ends the test's call.
struct Ended : std::runtime_error {
    explicit Ended(const std::string& m) : std::runtime_error(m) {}
};

// Records every message and throws Ended.
struct ThrowingFatal : base::Fatal {
    [[noreturn]] void saerror(const std::string& message) override {
        messages.push_back(message);
        throw Ended(message);
    }
    std::vector<std::string> messages;
};

// The run-time error routine's termination-once rule, then an exception.
struct TerminatingFatal : base::Fatal {
    std::function<void()> terminate;
    std::string messages;  // every message, in order
    bool terminated = false;
    [[noreturn]] void saerror(const std::string& message) override {
        messages += message + "\n";
        if (!terminated && terminate) {
            terminated = true;
            terminate();
        }
        throw Ended(message);
    }
};

// The message the run-time error routine received from `act`, or
// "(returned)" when it returned.
template <typename F>
std::string ended(F act) {
    try {
        act();
    } catch (const Ended& e) {
        return e.what();
    }
    return "(returned)";
}

// A first-fit arena of paragraphs from `first` up to `end`.
class Arena : public memory::DosMemory {
public:
    Arena(uint16_t first = 0x1000, uint16_t end = 0xA000) : first_(first), end_(end) {}

    Allocation allocate(uint16_t paragraphs) override {
        ++requests;
        if (fail_code) return {fail_code, 0, 0};
        uint32_t at = first_;
        for (const auto& [seg, len] : blocks_) {
            if (seg >= at + paragraphs) break;
            at = seg + len;
        }
        if (at + paragraphs > limit()) return {8, 0, largest()};
        blocks_[uint16_t(at)] = paragraphs;
        return {0, uint16_t(at), 0};
    }
    uint16_t release(uint16_t segment) override {
        if (release_code) return release_code;
        if (blocks_.erase(segment) == 0) return 9;
        return 0;
    }

    uint16_t largest() const {
        uint32_t best = 0, at = first_;
        for (const auto& [seg, len] : blocks_) {
            if (seg > at) best = std::max<uint32_t>(best, seg - at);
            at = seg + len;
        }
        if (limit() > at) best = std::max<uint32_t>(best, limit() - at);
        return uint16_t(best);
    }
    uint32_t limit() const { return cap ? std::min<uint32_t>(end_, first_ + cap) : end_; }
    size_t live() const { return blocks_.size(); }
    uint16_t size_of(uint16_t segment) const { return blocks_.at(segment); }

    uint16_t fail_code = 0;     // every allocation fails with this code
    uint16_t release_code = 0;  // every release fails with this code
    uint32_t cap = 0;           // paragraphs available, 0 for all
    int requests = 0;

private:
    uint16_t first_, end_;
    std::map<uint16_t, uint16_t> blocks_;
};

}  // namespace test_support
