// Layer 2's services on the assembled PC: the DOS file services by handle
// (DOS paths resolve inside drive C:) and the clocks a PID is made from
// (the BIOS tick count, and the host's local date and time as DOS gives it).
#pragma once

#include "platform/dos/dos.h"
#include "store/dos_files.h"
#include "store/pid_generator.h"

namespace store {

class PcDosFiles : public DosFiles {
public:
    explicit PcDosFiles(platform::dos::Dos& dos) : dos_(dos) {}
    DosResult open(const std::string& path, uint8_t access) override;
    DosResult create(const std::string& path, uint16_t attribute) override;
    DosResult read(uint16_t handle, uint8_t* buffer, uint16_t count) override;
    DosResult write(uint16_t handle, const uint8_t* buffer, uint16_t count) override;
    DosResult close(uint16_t handle) override;
    SeekResult seek(uint16_t handle, int32_t offset, SeekFrom from) override;
    DosResult remove(const std::string& path) override;

private:
    platform::dos::Dos& dos_;
};

class PcClock : public Clock {
public:
    uint32_t ticks_since_midnight() override;
    DateTime now() override;
};

}  // namespace store
