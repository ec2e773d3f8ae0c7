// Serving tb.exe's INT 60h with the compiler.
#include "host/compiler_service.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "compiler/driver.h"
#include "platform/dos/layout.h"

namespace host {

namespace {
// Installs an interrupt entry for the compiler and answers calls to it. The constructor claims a
// paragraph, places a stub there and points the vector at it; each interrupt then runs request,
// which compiles, writes the messages and leaves its answer in AX. The stub captures this object,
// so the object must outlive any use of the vector.
constexpr uint16_t kStubOffset = 0x0000;
}  // namespace

CompilerService::CompilerService(platform::dos::Dos& dos, control::Program& program)
    : dos_(dos), program_(program) {
    const auto block = dos_.allocate(1);
    if (!block.ok()) throw std::runtime_error("no memory for the compiler's entry");
    auto& machine = dos_.machine();
    machine.add_stub(block.segment, kStubOffset, "compiler", [this] { request(); },
                     platform::StubReturn::Interrupt);
    machine.set_vector(kCompilerVector, {kStubOffset, block.segment});
}

void CompilerService::write(uint16_t handle, std::string_view text) {
    // As the C library writes text: each line feed after a carriage return.
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // A single write is kept to 32768 bytes: 40000 bytes go out as 32768 and 7232.
        const auto chunk = std::min<size_t>(bytes.size() - done, 0x8000);
        const auto written =
            dos_.write(handle, {reinterpret_cast<const uint8_t*>(bytes.data()) + done, chunk});
        // A write that accepts nothing must end the loop, since done would never advance. A
        // partial write is continued from where it stopped.
        if (!written.ok() || written.value == 0) return;
        done += written.value;
    }
}

void CompilerService::request() {
    auto& memory = dos_.machine().memory();
    const uint16_t psp = dos_.current_psp();
    namespace psp_layout = platform::dos::psp;
    // The stored length is capped so that a damaged value cannot carry the loop beyond the tail
    // area.
    const uint8_t length = std::min<uint8_t>(memory.read8(psp, psp_layout::kTailLength), psp_layout::kMaxTail);
    std::string tail;
    for (uint16_t i = 0; i < length; ++i) tail += char(memory.read8(psp, uint16_t(psp_layout::kTail + i)));

    compiler::Outcome outcome;
    try {
        outcome = compiler::compile_request(dos_, tail);
    } catch (const std::exception& e) {
        outcome = {};
        outcome.err = std::string("brindle: internal compiler error: ") + e.what() + "\n";
        outcome.failed = true;
    }
    write(1, outcome.out);
    write(2, outcome.err);
    // Set only on failure; a successful compile leaves an earlier return code as it was.
    if (outcome.failed) program_.set_return_code(kCompileErrorCode);
    dos_.machine().cpu().set(platform::cpu::AX, outcome.program);
}

}  // namespace host
