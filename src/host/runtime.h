// The run-time system of one host instance: the PC it runs on and every
// area's object, built here in order and wired together. This is the one
// place that builds areas; no area constructs another. No globals, so tests
// can build several.
//
// Start-up (run()), in order:
//   1. the arguments are saved (by the constructor, before anything else)
//   2. "brindle run time system loaded"
//   3. the search for "tb.exe": the current folder, then each PATH folder
//   4. " using compiler :<path>", or "tb.exe not found" and exit code 1;
//      then the store's lock (7layer.lck): a store that another program
//      holds is refused with exit code 1
//   5. to 9. prepare(): interrupt vector 18h to the link trap; the store's
//      check, opendb("brr") then closedb(); heapinit (PIDs seeded, the PID
//      table emptied); the single-character string cache cleared; global
//      return code 0
//  10. the compiler runs as a DOS child in wait mode, with the host's
//      arguments as its command tail and the host's environment
//  11. exit with the low 8 bits of the global return code
//
// Program initialisation (`_defpidreg`) and termination (`_terminate`, also
// run once by a run-time error) are the control area's lifecycle; the steps
// other areas own are attached to it here, once (see attach_program_steps).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/streams.h"
#include "control/control.h"
#include "control/divide_error.h"
#include "devices/devices.h"
#include "display/display.h"
#include "host/arguments.h"
#include "host/code_segment_adapter.h"
#include "host/compiler_service.h"
#include "host/platform_adapters.h"
#include "host/resident.h"
#include "host/settings.h"
#include "io/procedures.h"
#include "linker/code_segments.h"
#include "linker/link_trap.h"
#include "linker/procedure_table.h"
#include "memory/blocks.h"
#include "objects/heap.h"
#include "objects/save_area.h"
#include "objects/string_maker.h"
#include "objects/structures.h"
#include "platform/pc.h"
#include "store/chunks/chunk_store.h"
#include "store/config/file_primitives.h"
#include "store/config/store_lock.h"
#include "store/layer3/object_store.h"
#include "store/pids/pid_generator.h"
#include "store/pids/pid_table.h"
#include "values/values.h"

namespace host {

// What the host was started with.
struct Invocation {
    std::vector<std::string> arguments;    // element 0 is the host's own path
    std::vector<std::string> environment;  // "NAME=value"
    std::filesystem::path current_folder;
    std::string path;                      // the value of PATH
};

class Runtime {
public:
    Runtime(const Settings& settings, Invocation invocation);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Steps 2 to 11; returns the host's exit code.
    int run();
    // Steps 5 to 9, the preparation before the compiler runs.
    void prepare();

    platform::Pc& pc() { return pc_; }
    platform::Machine& machine() { return pc_.machine(); }
    platform::dos::Dos& dos() { return pc_.dos(); }
    base::StandardStreams& streams() { return streams_; }
    control::Control& control() { return control_; }
    base::Fatal& fatal() { return control_.run_time_error; }
    linker::ProcedureTable& procedures() { return procedures_; }
    linker::LinkTrap& link_trap() { return link_trap_; }
    memory::Blocks& blocks() { return blocks_; }
    store::ChunkStore& chunk_store() { return chunk_store_; }
    store::PidTable& pid_table() { return pid_table_; }
    store::ObjectStore& object_store() { return object_store_; }
    objects::Heap& heap() { return heap_; }
    objects::SaveArea& save_area() { return save_area_; }
    objects::StringMaker& strings() { return strings_; }
    control::DivideError& divide_error() { return divide_; }
    values::Values& values() { return values_; }
    io::Procedures& io() { return io_; }
    display::Display& display() { return display_; }
    devices::Devices& devices() { return devices_; }
    linker::CodeSegments& code_segments() { return code_segments_; }
    const Arguments& arguments() const { return arguments_; }
    const ResidentSegments& segments() const { return segments_; }
    uint16_t host_psp() const { return host_psp_; }

private:
    void define_procedures();
    void attach_program_steps();
    // A stop signal, a closed window or Ctrl-C typed in it: the run-time
    // error "interrupted" at the current line, so the program's termination
    // runs and the store is closed.
    void interrupted();
    std::string command_tail() const;

    Invocation invocation_;
    platform::Pc pc_;
    DosHandles handles_;
    base::StandardStreams streams_;
    // The blocks below belong to the host's own process.
    uint16_t host_psp_;
    ResidentSegments segments_;
    Arguments arguments_;

    // Run-time control and the linker.
    control::Control control_;
    linker::ProcedureTable procedures_;
    linker::LinkTrap link_trap_;

    // Memory blocks; the object store's fatal report, which the block
    // manager, the store and the heap share.
    base::FatalReport storeerror_;
    DosArenaMemory dos_memory_;
    memory::Blocks blocks_;

    // The persistent store, layer by layer; the lock that keeps it to this
    // run while the compiler runs.
    store::StoreLock store_lock_;
    DosFileServices dos_files_;
    store::FilePrimitives files_;
    store::ChunkStore chunk_store_;
    PcClock clock_;
    store::PidMaker pids_;
    store::PidTable pid_table_;
    ProgramStack program_stack_;
    store::ObjectStore object_store_;

    // Objects, structures and strings; the divide-error handler, whose stub
    // follows the save area in its block.
    objects::SaveArea save_area_;
    objects::Heap heap_;
    objects::StringMaker strings_;
    objects::Structures structures_;
    control::DivideError divide_;

    // Value operations, output and input.
    values::Values values_;
    io::Procedures io_;

    // The screen, pixels and images (the sink of standard output); the
    // mouse and the mathematical functions.
    display::Display display_;
    devices::Devices devices_;
    // The code-segment loader, over strings, blocks and the DOS.
    CodeSegmentAdapter code_segment_adapter_;
    linker::CodeSegments code_segments_;

    // The compiler behind tb.exe's INT 60h.
    CompilerService compiler_;
};

}  // namespace host
