// The run-time system of one host instance: the PC it runs on and every
// area's object, wired together; no globals, so tests can build several.
//
// Start-up (run()), in order:
//   1. the arguments are saved (by the constructor, before anything else)
//   2. "brindle run time system loaded"
//   3. the search for "tb.exe": the current folder, then each PATH folder
//   4. " using compiler :<path>", or "tb.exe not found" and exit code 1
//   5. interrupt vector 18h to the link trap
//   6. check_store():            opendb("brr") then closedb()
//   7. startup.heapinit          the object heap seeds PIDs, empties the PID table
//   8. startup.clear_character_cache   the single-character string cache
//   9. global return code 0
//  10. the compiler runs as a DOS child in wait mode, with the host's
//      arguments as its command tail and the host's environment
//  11. exit with the low 8 bits of the global return code
//
// Where later areas plug in:
//   - their objects become members here, constructed after the streams and
//     the control area, and their procedures attach with
//     procedures().define("_writei", routine) in the constructor;
//   - step 6 is the body of check_store() in runtime.cpp; steps 7 and 8
//     are the `startup` steps below;
//   - program initialisation (`_defpidreg`) and termination (`_terminate`,
//     also run once by a run-time error) are control().lifecycle's
//     `initialisation` and `termination` steps: open_store, reset_input,
//     clear_character_cache, install_divide_handler, reset_code_segments;
//     restore_divide_vector, release_code_segments, heapend, close_store.
//   - C++ code ends a program with fatal().saerror(message).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "control/control.h"
#include "host/arguments.h"
#include "host/compiler_service.h"
#include "host/dos_handles.h"
#include "host/resident.h"
#include "io/procedures/procedures.h"
#include "io/stream.h"
#include "linker/link_trap.h"
#include "linker/procedure_table.h"
#include "objects/pc_objects.h"
#include "platform/pc.h"
#include "store/pc_store.h"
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
    Runtime(const platform::PcConfig& config, Invocation invocation);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Steps 2 to 11; returns the host's exit code.
    int run();

    // Start-up steps of other areas; empty ones are skipped.
    struct StartupSteps {
        control::Step heapinit;
        control::Step clear_character_cache;
    } startup;

    platform::Pc& pc() { return pc_; }
    platform::Machine& machine() { return pc_.machine(); }
    platform::dos::Dos& dos() { return pc_.dos(); }
    io::StandardStreams& streams() { return streams_; }
    control::Control& control() { return control_; }
    control::Fatal& fatal() { return control_.errors; }
    linker::ProcedureTable& procedures() { return procedures_; }
    linker::LinkTrap& link_trap() { return link_trap_; }
    store::PcStore& store() { return store_; }
    objects::PcObjects& objects() { return objects_; }
    values::Values& values() { return values_; }
    io::procedures::Procedures& io() { return io_; }
    const Arguments& arguments() const { return arguments_; }
    const ResidentSegments& segments() const { return segments_; }
    uint16_t host_psp() const { return host_psp_; }

private:
    void check_store();
    std::string command_tail() const;

    Invocation invocation_;
    platform::Pc pc_;
    DosHandles handles_;
    io::StandardStreams streams_;
    uint16_t host_psp_;
    ResidentSegments segments_;
    Arguments arguments_;
    control::Control control_;
    linker::ProcedureTable procedures_;
    linker::LinkTrap link_trap_;
    store::PcStore store_;  // memory blocks, layer 2 and the PID table
    objects::PcObjects objects_;  // layer 3, the heap, save area, structures, vector 0
    values::Values values_;       // vectors and strings
    io::procedures::Procedures io_;  // output, files and input
    CompilerService compiler_;       // tb.exe's INT 60h
};

}  // namespace host
