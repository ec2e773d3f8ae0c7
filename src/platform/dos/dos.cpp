// The DOS object: its stubs and vectors, the console it uses, and the memory
// functions on behalf of the current process.
#include "platform/dos/dos.h"

#include <unistd.h>

#include "platform/dos/host_console.h"

namespace platform::dos {

Dos::Dos(Machine& machine, const DosConfig& config)
    : machine_(machine),
      arena_(machine.memory(), kFirstMcb, config.memory_top),
      drive_(config.drive_c),
      default_input_(std::make_unique<HostConsoleInput>()),
      default_output_(std::make_unique<HostConsoleOutput>()),
      input_(default_input_.get()),
      output_(default_output_.get()) {
    set_diagnostics(nullptr);
    constexpr auto kIret = StubReturn::Interrupt;
    machine_.memory().write8(kDosSegment, kStubIret, uint8_t(StubReturn::Interrupt));
    for (unsigned n = 0x20; n <= 0x3F; ++n) set_vector(uint8_t(n), {kStubIret, kDosSegment});
    machine_.add_stub(kDosSegment, kStubInt20, "DOS INT 20h", [this] { terminate(0); }, kIret);
    machine_.add_stub(kDosSegment, kStubInt21, "DOS INT 21h", [this] { int21(); }, kIret);
    // A jump to the terminate address ends the process as well.
    machine_.add_stub(kDosSegment, kStubInt22, "DOS INT 22h", [this] { terminate(0); }, kIret);
    machine_.add_stub(kDosSegment, kStubInt23, "DOS INT 23h", [] {}, kIret);
    // Critical errors never arise (host files fail with an error code), but
    // a program calling the handler is told "fail".
    machine_.add_stub(kDosSegment, kStubInt24, "DOS INT 24h",
                      [this] { machine_.cpu().set(cpu::AL, uint8_t(3)); }, kIret);
    machine_.add_stub(kDosSegment, kStubInt27, "DOS INT 27h", [] {
        throw DosFault("terminate and stay resident (INT 27h) is not provided");
    }, kIret);
    machine_.add_stub(kDosSegment, kStubInt29, "DOS INT 29h", [this] {
        const uint8_t c = machine_.cpu().al();
        console_write(1, &c, 1);
    }, kIret);
    set_vector(0x20, {kStubInt20, kDosSegment});
    set_vector(0x21, {kStubInt21, kDosSegment});
    set_vector(0x22, {kStubInt22, kDosSegment});
    set_vector(0x23, {kStubInt23, kDosSegment});
    set_vector(0x24, {kStubInt24, kDosSegment});
    set_vector(0x27, {kStubInt27, kDosSegment});
    set_vector(0x29, {kStubInt29, kDosSegment});
}

Dos::~Dos() = default;

void Dos::set_console(ConsoleInput* input, ConsoleOutput* output) {
    input_ = input ? input : default_input_.get();
    output_ = output ? output : default_output_.get();
}

void Dos::set_diagnostics(std::function<void(const std::string&)> sink) {
    if (sink) {
        diagnostics_ = std::move(sink);
        return;
    }
    diagnostics_ = [this](const std::string& message) {
        output_->flush();
        const std::string line = "brindle: " + message + "\n";
        [[maybe_unused]] ssize_t n = ::write(2, line.data(), line.size());
    };
}

Allocation Dos::allocate(uint16_t paragraphs) {
    return arena_.allocate(paragraphs, current_psp_ ? current_psp_ : mcb::kSystem);
}

uint16_t Dos::free(uint16_t segment) { return arena_.free(segment); }

Allocation Dos::resize(uint16_t segment, uint16_t paragraphs) {
    return arena_.resize(segment, paragraphs);
}

}  // namespace platform::dos
