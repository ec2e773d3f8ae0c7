// A machine with the procedure table, its stubs and the link trap laid out,
// a recording stand-in for the run-time error routine and for the DOS
// handles, and helpers that enter a stub as the CPU would.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "linker/link_trap.h"
#include "linker/procedure_table.h"
#include "support/fakes.h"
#include "support/recording_streams.h"

namespace linker::testing {

using Reported = test_support::Ended;
using RecordingFatal = test_support::ThrowingFatal;

constexpr uint16_t kTrapSeg = 0x0600;
constexpr uint16_t kStubSeg = 0x0610;
constexpr uint16_t kDataSeg = 0x0640;
constexpr uint16_t kCodeSeg = 0x1000;
constexpr uint16_t kStackSeg = 0x2000;

class LinkerTest : public ::testing::Test {
protected:
    LinkerTest()
        : streams(handles),
          table(m, {0, kDataSeg}, kStubSeg, fatal),
          trap(m, table, streams.out, fatal, kTrapSeg) {
        handles.devices[1] = true;
        trap.install();
        auto& cpu = m.cpu();
        cpu.set(platform::cpu::SS, kStackSeg);
        cpu.set(platform::cpu::SP, 0xFFF0);
        cpu.set(platform::cpu::CS, kCodeSeg);
    }

    void bytes(uint16_t seg, uint16_t off, const std::vector<uint8_t>& b) {
        for (uint8_t v : b) m.memory().write8(seg, off++, v);
    }
    std::vector<uint8_t> read(uint16_t seg, uint16_t off, size_t n) {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < n; ++i) out.push_back(m.memory().read8(seg, uint16_t(off + i)));
        return out;
    }
    // Writes a trap site for `name` at kCodeSeg:off.
    void site(uint16_t off, const std::string& name) {
        std::vector<uint8_t> b{0xCD, 0x18};
        b.insert(b.end(), name.begin(), name.end());
        b.push_back(0);
        bytes(kCodeSeg, off, b);
    }
    // Runs the host routine of the stub at `at`, with CS:IP behind its
    // host-call bytes, as the CPU does.
    void enter_stub(platform::FarPtr at) {
        auto& cpu = m.cpu();
        cpu.set(platform::cpu::CS, at.seg);
        cpu.set_ip(uint16_t(at.off + 4));
        m.host_calls().call(m.memory().read16(at.seg, uint16_t(at.off + 2)));
    }
    // Executes the INT 18h of the site at kCodeSeg:off and the handler.
    void trap_at(uint16_t off) {
        auto& cpu = m.cpu();
        cpu.set(platform::cpu::CS, kCodeSeg);
        cpu.set_ip(uint16_t(off + 2));
        cpu.interrupt(0x18);
        enter_stub(m.vector(0x18));
    }

    platform::Machine m;
    test_support::FakeHandles handles;
    base::StandardStreams streams;
    RecordingFatal fatal;
    ProcedureTable table;
    LinkTrap trap;
};

}  // namespace linker::testing
