/*
 * Runs single-instruction tests on one CPU and memory that are reused from test to test. A run
 * loads the initial state, steps the CPU once, compares the outcome and then zeroes the bytes the
 * test named. Registers need no such cleanup, since loading sets every entry of the register
 * table, which the comparison walks as well.
 */
#include "test_bench.h"

#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>

namespace conformance {

using namespace platform;
using namespace platform::cpu;

namespace {

struct RegisterName {
    const char* name;
    uint16_t (*get)(const Cpu&);
    void (*set)(Cpu&, uint16_t);
};

template <Reg16 R> uint16_t get16(const Cpu& c) { return c.get(R); }
template <Reg16 R> void set16(Cpu& c, uint16_t v) { c.set(R, v); }
template <SegReg S> uint16_t get_seg(const Cpu& c) { return c.get(S); }
template <SegReg S> void set_seg(Cpu& c, uint16_t v) { c.set(S, v); }

// The order here decides which difference is reported when several registers are wrong: ax comes
// first, flags last.
const RegisterName kRegisters[] = {
    {"ax", get16<AX>, set16<AX>},
    {"bx", get16<BX>, set16<BX>},
    {"cx", get16<CX>, set16<CX>},
    {"dx", get16<DX>, set16<DX>},
    {"sp", get16<SP>, set16<SP>},
    {"bp", get16<BP>, set16<BP>},
    {"si", get16<SI>, set16<SI>},
    {"di", get16<DI>, set16<DI>},
    {"cs", get_seg<CS>, set_seg<CS>},
    {"ss", get_seg<SS>, set_seg<SS>},
    {"ds", get_seg<DS>, set_seg<DS>},
    {"es", get_seg<ES>, set_seg<ES>},
    {"ip", [](const Cpu& c) { return c.ip(); }, [](Cpu& c, uint16_t v) { c.set_ip(v); }},
    {"flags", [](const Cpu& c) { return c.flags(); }, [](Cpu& c, uint16_t v) { c.set_flags(v); }},
};

// Pads with zeros to the given width: hex(0x2A, 4) gives "002A".
std::string hex(unsigned v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, v);
    return buf;
}

}  // namespace

TestBench::TestBench(Core core)
    : memory_(std::make_unique<Memory>()), cpu_(*memory_, ports_, host_calls_, core) {}

void TestBench::load(const nlohmann::json& initial) {
    for (const RegisterName& r : kRegisters) r.set(cpu_, initial.at("regs").at(r.name).get<uint16_t>());
    for (const auto& cell : initial.at("ram"))
        memory_->write8(cell[0].get<uint32_t>() & kAddressMask, cell[1].get<uint8_t>());
}

void TestBench::clear(const nlohmann::json& ram) {
    // Uses the same address mask as load, so it hits the same cells.
    for (const auto& cell : ram) memory_->write8(cell[0].get<uint32_t>() & kAddressMask, 0);
}

std::string TestBench::compare(const nlohmann::json& initial, const nlohmann::json& final_state,
                               uint16_t flags_mask) {
    const auto& want_regs = final_state.at("regs");
    for (const RegisterName& r : kRegisters) {
        // A register absent from the final state must still hold its initial value.
        auto it = want_regs.find(r.name);
        const uint16_t want =
            (it != want_regs.end() ? *it : initial.at("regs").at(r.name)).get<uint16_t>();
        // With a mask of FFEFh, for example, bit 4 of flags may differ without failing the test;
        // the message still prints unmasked values.
        const uint16_t mask = std::string(r.name) == "flags" ? flags_mask : 0xFFFF;
        const uint16_t got = r.get(cpu_);
        if ((want & mask) != (got & mask))
            return std::string(r.name) + " " + hex(got, 4) + ", expected " + hex(want, 4);
    }
    for (const auto& cell : final_state.at("ram")) {
        const uint32_t a = cell[0].get<uint32_t>() & kAddressMask;
        const uint8_t want = cell[1].get<uint8_t>();
        const uint8_t got = memory_->read8(a);
        if (want != got)
            return "byte at " + hex(a, 5) + " " + hex(got, 2) + ", expected " + hex(want, 2);
    }
    return {};
}

std::string TestBench::run(const nlohmann::json& test, uint16_t flags_mask) {
    const auto& initial = test.at("initial");
    const auto& final_state = test.at("final");
    load(initial);
    std::string diff;
    try {
        cpu_.step();
        diff = compare(initial, final_state, flags_mask);
    } catch (const std::exception& e) {
        // An exception counts as this test's failure, and the cleanup below still runs.
        diff = std::string("exception: ") + e.what();
    }
    clear(initial.at("ram"));
    // The final list can name bytes the instruction wrote that the initial list lacks.
    clear(final_state.at("ram"));
    return diff;
}

}  // namespace conformance
