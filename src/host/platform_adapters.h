// The run-time system's interfaces to what lies around it, implemented over
// the assembled PC: the standard streams' DOS handles, DOS memory blocks,
// the DOS file services by handle, the clocks a PID is made from, and the
// stack root range of the registered program. The areas name only the
// interfaces, so their tests wire stand-ins of their own.
#pragma once

#include "base/streams.h"
#include "control/program.h"
#include "memory/dos_memory.h"
#include "platform/cpu/cpu.h"
#include "platform/dos/dos.h"
#include "store/config/dos_files.h"
#include "store/layer3/stack_roots.h"
#include "store/pids/pid_generator.h"

namespace host {

// The handles of the current process, so text written while the child runs
// goes where the child's handles 1 and 2 lead.
class DosHandles : public base::HandleIo {
public:
    explicit DosHandles(platform::dos::Dos& dos) : dos_(dos) {}
    bool write(uint16_t handle, const uint8_t* bytes, size_t n) override;
    long read(uint16_t handle, uint8_t* bytes, size_t n) override;
    bool is_device(uint16_t handle) override;

private:
    platform::dos::Dos& dos_;
};

// Blocks of the DOS arena, owned by the current process.
class DosArenaMemory : public memory::DosMemory {
public:
    explicit DosArenaMemory(platform::dos::Dos& dos) : dos_(dos) {}
    Allocation allocate(uint16_t paragraphs) override;
    uint16_t release(uint16_t segment) override;

private:
    platform::dos::Dos& dos_;
};

// DOS file services by handle; paths resolve inside drive C:.
class DosFileServices : public store::DosFiles {
public:
    explicit DosFileServices(platform::dos::Dos& dos) : dos_(dos) {}
    store::DosResult open(const std::string& path, uint8_t access) override;
    store::DosResult create(const std::string& path, uint16_t attribute) override;
    store::DosResult read(uint16_t handle, uint8_t* buffer, uint16_t count) override;
    store::DosResult write(uint16_t handle, const uint8_t* buffer, uint16_t count) override;
    store::DosResult close(uint16_t handle) override;
    store::SeekResult seek(uint16_t handle, int32_t offset, store::SeekFrom from) override;
    store::DosResult remove(const std::string& path) override;
    store::DosResult rename(const std::string& from, const std::string& to) override;
    store::DosResult commit(uint16_t handle) override;
    store::DosResult set_binary(uint16_t handle, bool binary) override;

private:
    platform::dos::Dos& dos_;
};

// The BIOS tick count and the host's local date and time as DOS gives it.
class PcClock : public store::Clock {
public:
    uint32_t ticks_since_midnight() override;
    store::DateTime now() override;
};

// The stack range of the running program: SS:SP up to its PID register.
class ProgramStack : public store::StackRoots {
public:
    ProgramStack(const platform::cpu::Cpu& cpu, const control::Program& program)
        : cpu_(cpu), program_(program) {}
    uint32_t stack_top() const override { return platform::linear(cpu_.ss(), cpu_.sp()); }
    uint32_t pid_register() const override {
        return program_.cells_known() ? program_.pid_register().address() : 0u;
    }

private:
    const platform::cpu::Cpu& cpu_;
    const control::Program& program_;
};

}  // namespace host
