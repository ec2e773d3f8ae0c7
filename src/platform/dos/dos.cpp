// The DOS object: its stubs and vectors, the console it uses, and the memory
// functions on behalf of the current process.
#include "platform/dos/dos.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include "platform/dos/host_console.h"

namespace platform::dos {

namespace {

// The host file a device's output is appended to; -1 for none.
int open_device_file(const std::string& path, const char* device) {
    if (path.empty()) return -1;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), std::string(device) + " file " + path);
    return fd;
}

}  // namespace

Dos::Dos(Machine& machine, const DosConfig& config)
    : machine_(machine),
      arena_(machine.memory(), kFirstMcb, config.memory_top),
      drive_(config.drive_c),
      search_(machine.memory(), drive_),
      default_input_(std::make_unique<HostConsoleInput>()),
      default_output_(std::make_unique<HostConsoleOutput>()),
      input_(default_input_.get()),
      output_(default_output_.get()),
      host_line_ends_(config.host_line_ends) {
    set_diagnostics(nullptr);
    aux_fd_ = open_device_file(config.aux_file, "AUX");
    try {
        printer_fd_ = open_device_file(config.printer_file, "PRN");
    } catch (...) {
        if (aux_fd_ >= 0) ::close(aux_fd_);
        throw;
    }
    constexpr auto kIret = StubReturn::Interrupt;
    machine_.memory().write8(kDosSegment, kStubIret, uint8_t(StubReturn::Interrupt));
    for (unsigned n = 0x20; n <= 0x3F; ++n) set_vector(uint8_t(n), {kStubIret, kDosSegment});
    machine_.add_stub(kDosSegment, kStubInt20, "DOS INT 20h", [this] { terminate(0); }, kIret);
    machine_.add_stub(kDosSegment, kStubInt21, "DOS INT 21h", [this] { int21(); }, kIret);
    // A jump to the terminate address ends the process as well.
    machine_.add_stub(kDosSegment, kStubInt22, "DOS INT 22h", [this] { terminate(0); }, kIret);
    machine_.add_stub(kDosSegment, kStubInt00, "DOS divide overflow", [this] { divide_overflow(); }, kIret);
    // Ctrl-Break's default: the program ends as one that was broken off.
    machine_.add_stub(kDosSegment, kStubInt23, "DOS INT 23h", [this] { terminate(kAbortCode, ExitKind::Break); },
                      kIret);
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
    set_vector(0x00, {kStubInt00, kDosSegment});
    set_vector(0x20, {kStubInt20, kDosSegment});
    set_vector(0x21, {kStubInt21, kDosSegment});
    set_vector(0x22, {kStubInt22, kDosSegment});
    set_vector(0x23, {kStubInt23, kDosSegment});
    set_vector(0x24, {kStubInt24, kDosSegment});
    set_vector(0x27, {kStubInt27, kDosSegment});
    set_vector(0x29, {kStubInt29, kDosSegment});
}

Dos::~Dos() {
    if (aux_fd_ >= 0) ::close(aux_fd_);
    if (printer_fd_ >= 0) ::close(printer_fd_);
}

void Dos::divide_overflow() {
    // DOS writes to the console itself, so the message is seen even when
    // standard output is redirected; here the console's error stream.
    static constexpr char kMessage[] = "\r\nDivide overflow\r\n";
    console_write(2, reinterpret_cast<const uint8_t*>(kMessage), sizeof kMessage - 1);
    terminate(kAbortCode, ExitKind::Break);
}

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
