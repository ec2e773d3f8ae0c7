// The standard procedures on random parameter blocks: a fresh run-time
// system over a scratch folder (drive C: with a store), a program's stack
// block, the program registered or not, and up to four calls, each of any
// procedure with a parameter block of random bytes (addresses in it lead
// anywhere in the PC's memory). A run-time error ends the input, as it
// ends the program; any other way out is a fault.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "host/runtime.h"
#include "linker/procedure_names.h"
#include "support/procedure_call.h"
#include "support/store_config.h"

namespace fs = std::filesystem;

namespace {
constexpr uint16_t kPidRegister = 0xFFE0;
constexpr uint16_t kLineCell = 0xFFF8;
constexpr uint16_t kBlockTop = 0xFF00;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Standard input at its end at once, standard output nowhere: the
    // procedures that read or write them neither wait nor flood the log.
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path folder = fs::temp_directory_path() / ("brindle-fuzz-procedures-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    test_support::write_store_config(folder);
    FuzzedDataProvider in(data, size);

    host::Settings settings;
    settings.pc.drive_c = folder.string();
    settings.pc.terminal.off = true;
    host::Invocation invocation;
    invocation.arguments = {"fuzz"};
    invocation.current_folder = folder;
    auto rt = std::make_unique<host::Runtime>(settings, invocation);
    platform::Machine& machine = rt->machine();
    auto& cpu = machine.cpu();
    try {
        rt->prepare();
        const uint16_t stack = rt->dos().allocate(0x1000).segment;
        cpu.set(platform::cpu::SS, stack);
        if (in.ConsumeBool()) {
            // _defpidreg: +0 leading word, +2 the PID register, +6 the line cell.
            cpu.set(platform::cpu::SP, uint16_t(kBlockTop - 10));
            platform::Memory& m = machine.memory();
            const uint32_t block = platform::linear(stack, uint16_t(kBlockTop - 10));
            m.write16(block, 0);
            m.write_far(stack, uint16_t(kBlockTop - 8), {kPidRegister, stack});
            m.write_far(stack, uint16_t(kBlockTop - 4), {kLineCell, stack});
            test_support::call_stub(machine, rt->procedures().entry("_defpidreg"));
        }
        for (int call = 0; call < 4 && in.remaining_bytes() > 0; ++call) {
            const std::string_view name = linker::kProcedureNames[in.ConsumeIntegralInRange<size_t>(0, 98)];
            const std::vector<uint8_t> block = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 72));
            const uint16_t sp = uint16_t(kBlockTop - block.size());
            cpu.set(platform::cpu::SP, sp);
            machine.memory().write_block(platform::linear(stack, sp), block.data(), uint32_t(block.size()));
            test_support::call_stub(machine, rt->procedures().entry(name));
        }
    } catch (const platform::dos::ProcessExit&) {
        // a run-time error ended the program
    }
    return 0;
}
