// One CPU on its own memory that runs single-instruction tests: loads the
// initial registers and bytes, executes one instruction, and names the
// first register or byte that differs from the expected final state.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/cpu/cpu.h"
#include "platform/host_calls.h"
#include "platform/memory.h"
#include "platform/ports.h"

namespace conformance {

class TestBench {
public:
    explicit TestBench(platform::cpu::Core core);

    // Runs one test; returns an empty string when it passes, otherwise a
    // description of the first difference. Only the flags in flags_mask
    // are compared.
    std::string run(const nlohmann::json& test, uint16_t flags_mask);

private:
    void load(const nlohmann::json& initial);
    std::string compare(const nlohmann::json& initial, const nlohmann::json& final_state,
                        uint16_t flags_mask);
    void clear(const nlohmann::json& ram);

    std::unique_ptr<platform::Memory> memory_;
    platform::PortBus ports_;
    platform::HostCalls host_calls_;
    platform::cpu::Cpu cpu_;
};

}  // namespace conformance
