// A bare CPU on its own memory for the CPU's own tests: code goes at
// 1000:0000, and helpers read and write bytes by segment and offset. The
// CPU's tests run on both cores (CoreTest).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/cpu/cpu.h"
#include "platform/host_calls.h"
#include "platform/memory.h"
#include "platform/ports.h"

namespace platform::cpu::testing {

constexpr uint16_t kCodeSeg = 0x1000;
constexpr uint16_t kStackSeg = 0x9000;

struct CpuFixture {
    explicit CpuFixture(Core core) : memory(std::make_unique<Memory>()), cpu(*memory, ports, host_calls, core) {
        cpu.set(CS, kCodeSeg);
        cpu.set_ip(0);
        cpu.set(SS, kStackSeg);
        cpu.set(SP, 0xFFFE);
    }
    void code(std::initializer_list<uint8_t> bytes, uint16_t off = 0) {
        for (uint8_t b : bytes) memory->write8(kCodeSeg, off++, b);
    }
    void poke(uint16_t seg, uint16_t off, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) memory->write8(seg, off++, b);
    }
    uint8_t peek(uint16_t seg, uint16_t off) const { return memory->read8(seg, off); }

    std::unique_ptr<Memory> memory;
    PortBus ports;
    HostCalls host_calls;
    Cpu cpu;
};

// A test suite whose tests run once on each core: TEST_P(Suite, ...) with
// `using Suite = CoreTest;` and CPU_TESTS_ON_BOTH_CORES(Suite).
class CoreTest : public ::testing::TestWithParam<Core> {};

inline std::string core_name(const ::testing::TestParamInfo<Core>& info) {
    return info.param == Core::Translating ? "Translating" : "Interpreter";
}

#define CPU_TESTS_ON_BOTH_CORES(suite)                                                               \
    INSTANTIATE_TEST_SUITE_P(BothCores, suite,                                                       \
                             ::testing::Values(::platform::cpu::Core::Interpreter,                  \
                                               ::platform::cpu::Core::Translating),                 \
                             ::platform::cpu::testing::core_name)

}  // namespace platform::cpu::testing
