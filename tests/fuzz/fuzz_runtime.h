// A fresh run-time system for a fuzz input: a scratch folder of its own as
// drive C: (a store configuration in it, emptied for every input), the
// runtime prepared as start-up leaves it, a 64 KiB stack block for the
// "program" whose PID register and line cell lie at its top, and calls of
// standard procedures through their stubs with a parameter block laid out
// at SS:FF00 downwards. Standard input reads as ended and standard output
// goes nowhere (see quiet_standard_streams).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/runtime.h"
#include "support/procedure_call.h"
#include "support/store_config.h"

namespace fuzz {

// For LLVMFuzzerInitialize: the procedures that read standard input find
// it at its end at once, and what they write does not flood the log.
inline void quiet_standard_streams() {
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
}

class FuzzRuntime {
public:
    static constexpr uint16_t kPidRegister = 0xFFE0;
    static constexpr uint16_t kLineCell = 0xFFF8;
    static constexpr uint16_t kCells = 0xFF00;     // 14 PID cells up to the register
    static constexpr uint16_t kBlockTop = 0xFF00;  // parameter blocks end here

    explicit FuzzRuntime(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() / ("brindle-fuzz-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        test_support::write_store_config(folder_);
        host::Settings settings;
        settings.pc.drive_c = folder_.string();
        settings.pc.terminal.off = true;
        host::Invocation invocation;
        invocation.arguments = {name};
        invocation.current_folder = folder_;
        rt_ = std::make_unique<host::Runtime>(settings, invocation);
        rt_->prepare();
        stack_ = rt_->dos().allocate(0x1000).segment;
        rt_->machine().cpu().set(platform::cpu::SS, stack_);
        rt_->machine().cpu().set(platform::cpu::SP, kBlockTop);
    }

    const std::filesystem::path& folder() const { return folder_; }
    host::Runtime& runtime() { return *rt_; }
    platform::Memory& memory() { return rt_->machine().memory(); }
    uint32_t cell(int i) const { return platform::linear(stack_, uint16_t(kCells + 16 * i)); }

    // `_defpidreg` with the PID register and line cell at the top of the stack.
    void register_program() {
        const uint16_t at = uint16_t(kBlockTop - 10);
        memory().write16(platform::linear(stack_, at), 0);
        memory().write_far(stack_, uint16_t(at + 2), {kPidRegister, stack_});
        memory().write_far(stack_, uint16_t(at + 6), {kLineCell, stack_});
        call("_defpidreg", at);
    }
    // Calls `name` with the parameter block `block` (its leading word first)
    // ending at SS:kBlockTop.
    void call(std::string_view name, const std::vector<uint8_t>& block) {
        const uint16_t at = uint16_t(kBlockTop - block.size());
        memory().write_block(platform::linear(stack_, at), block.data(), uint32_t(block.size()));
        call(name, at);
    }
    // A string of `text`, its PID in cell `i`.
    void string(int i, const std::string& text) {
        rt_->strings().mkstring(text.data(), cell(i), uint32_t(text.size()));
    }

private:
    void call(std::string_view name, uint16_t sp) {
        rt_->machine().cpu().set(platform::cpu::SP, sp);
        test_support::call_stub(rt_->machine(), rt_->procedures().entry(name));
    }

    std::filesystem::path folder_;
    std::unique_ptr<host::Runtime> rt_;
    uint16_t stack_ = 0;
};

}  // namespace fuzz
