// The value procedures over a fresh object heap (the objects area's heap
// fixture): the procedure table with its stubs, the control area's error
// context and registered program, the string cache in the save area, and
// standard output on recording handles. Procedures are entered through
// their stubs with a parameter block laid out on the emulated stack as a
// compiled caller pushes it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/streams.h"
#include "control/error_context.h"
#include "control/program.h"
#include "linker/procedure_table.h"
#include "objects/string_maker.h"
#include "support/heap_fixture.h"
#include "support/procedure_call.h"
#include "support/recording_streams.h"
#include "values/values.h"

namespace values::testing {

// The operands of one call, in push order (the first one ends up highest);
// the leading word is added below them by the call.
class Operands {
public:
    Operands& word(int16_t v) { return raw({uint8_t(v), uint8_t(uint16_t(v) >> 8)}); }
    Operands& real(double v) {
        uint8_t b[8];
        std::memcpy(b, &v, 8);
        return raw(std::vector<uint8_t>(b, b + 8));
    }
    Operands& pid(const store::Pid& p) {
        return raw(std::vector<uint8_t>(p.bytes.begin(), p.bytes.end()));
    }
    Operands& far(uint16_t off, uint16_t seg) { return word(int16_t(seg)).word(int16_t(off)); }
    // Bytes pushed as one operand: their first byte lies lowest.
    Operands& raw(const std::vector<uint8_t>& bytes) {
        pushed_.push_back(bytes);
        return *this;
    }
    // The parameter block from offset 0 upwards, the leading word first.
    std::vector<uint8_t> block() const {
        std::vector<uint8_t> b{0xAA, 0x55};
        for (auto it = pushed_.rbegin(); it != pushed_.rend(); ++it) b.insert(b.end(), it->begin(), it->end());
        return b;
    }

private:
    std::vector<std::vector<uint8_t>> pushed_;
};

class ValuesTest : public test_support::HeapTest {
protected:
    static constexpr uint16_t kStubSegment = 0x0610;
    static constexpr uint16_t kTableSegment = 0x0640;
    static constexpr uint16_t kLineCell = 0xFFEE;
    // Where a call's parameter block begins: SS:kBlock.
    static constexpr uint16_t kBlock = 0xF000;

    ValuesTest() {
        program.record_cells({kPidRegister, kStackSegment}, {kLineCell, kStackSegment});
        values.define_procedures(procedures);
    }

    // Calls a standard procedure through its stub with `operands` pushed;
    // the parameter block starts at SS:kBlock. Returns the message of a
    // run-time error, "" when the procedure returned.
    std::string call(const char* name, const Operands& operands) {
        const std::vector<uint8_t> b = operands.block();
        for (size_t i = 0; i < b.size(); ++i) mem().write8(kStackSegment, uint16_t(kBlock + i), b[i]);
        auto& cpu = machine->cpu();
        cpu.set(platform::cpu::SP, kBlock);
        std::string message =
            ended([&] { test_support::call_stub(*machine, procedures.entry(name)); });
        const uint16_t sp = cpu.sp();
        cpu.set(platform::cpu::SP, kStackStart);
        if (message == "(returned)") {
            EXPECT_EQ(sp, kBlock) << name << " left SP moved";
            return "";
        }
        return message;
    }

    // Bytes of the parameter block after a call.
    std::vector<uint8_t> block(uint16_t at, size_t n) const {
        std::vector<uint8_t> out(n);
        for (size_t i = 0; i < n; ++i) out[i] = mem().read8(kStackSegment, uint16_t(kBlock + at + i));
        return out;
    }
    store::Pid block_pid(uint16_t at) const { return store::Pid::read(mem(), block_address(at)); }
    uint32_t block_address(uint16_t at) const { return platform::linear(kStackSegment, uint16_t(kBlock + at)); }
    uint32_t pid_register() const { return platform::linear(kStackSegment, kPidRegister); }
    store::Pid registered() const { return pid(pid_register()); }

    // All bytes of an object.
    std::vector<uint8_t> bytes_of(const store::Pid& p) {
        std::vector<uint8_t> out(heap.objsize(p));
        heap.read_host(p, 0, out.data(), uint16_t(out.size()));
        return out;
    }
    // A string made by mkstring, its PID left at cell(i).
    store::Pid string(int i, const std::string& text) {
        strings.mkstring(text.data(), cell(i), uint32_t(text.size()));
        return pid(cell(i));
    }
    std::string text_of(const store::Pid& p) {
        std::vector<uint8_t> b = bytes_of(p);
        return std::string(b.begin() + 4, b.end());
    }
    uint16_t ax() const { return machine->cpu().ax(); }
    uint16_t dx() const { return machine->cpu().dx(); }
    std::string out_text() { return streams.handles.all(1); }

    control::ErrorContext context;
    control::Program program{machine->memory()};
    linker::ProcedureTable procedures{*machine, {0, kTableSegment}, kStubSegment, fatal};
    objects::StringMaker strings{machine->memory(), heap, area};
    Values values{ValueServices{*machine, heap, strings, blocks, context, program, fatal, streams.out}};
};

// The bytes of a string object holding `text`.
inline std::vector<uint8_t> string_bytes(const std::string& text) {
    std::vector<uint8_t> bytes(4 + text.size());
    bytes[0] = 1;
    std::copy(text.begin(), text.end(), bytes.begin() + 4);
    return bytes;
}

// Bytes of a vector's lower-bound field and reserved bytes.
inline std::vector<uint8_t> le32(int32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(uint32_t(v) >> 24)};
}

}  // namespace values::testing
