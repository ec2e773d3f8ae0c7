// The memory block manager and layer 2 of the store on the assembled PC, as
// one member the host holds: DOS memory blocks, the fatal report routes, the
// DOS file primitives, the clocks, the store and the PID table. Layer 3 and
// the object heap are built on these members.
#pragma once

#include "control/fatal.h"
#include "io/stream.h"
#include "memory/blocks.h"
#include "memory/pc_services.h"
#include "memory/store_error.h"
#include "platform/dos/dos.h"
#include "store/file_primitives.h"
#include "store/pc_services.h"
#include "store/pid_table.h"
#include "store/store.h"

namespace store {

struct PcStore {
    PcStore(platform::dos::Dos& dos, io::StandardStreams& streams, control::Fatal& fatal)
        : std_streams(streams), dos_memory(dos), errors(std_streams, fatal),
          blocks(dos_memory, std_streams, errors), dos_files(dos), files(dos_files, std_streams, fatal),
          store(dos.machine().memory(), files, clock), pids(dos.machine().memory(), blocks, std_streams) {}
    PcStore(const PcStore&) = delete;
    PcStore& operator=(const PcStore&) = delete;

    // Start-up's check of the store: its configuration and files are read
    // (and missing files made) before any program runs.
    void check() {
        store.opendb("brr");
        store.closedb();
    }

    memory::IoStdStreams std_streams;
    memory::PcDosMemory dos_memory;
    memory::StoreError errors;
    memory::Blocks blocks;
    PcDosFiles dos_files;
    FilePrimitives files;
    PcClock clock;
    Store store;
    PidTable pids;
};

}  // namespace store
