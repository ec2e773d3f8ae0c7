// The object heap and its companions on the assembled PC, as one member the
// host holds: the save area (a DOS block obtained for the current process,
// which is the host's own when this is built), layer 3, the heap, the
// single-character string cache, the structure procedures and the
// divide-error handler, whose stub sits in the same block right after the
// save area (outside the range the collector scans).
//
// The constructor attaches the structure procedures and the program steps
// (store open and close, cache clearing, vector 0, heapend); the host calls
// heapinit() and clears the cache at start-up.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "control/control.h"
#include "control/divide_error.h"
#include "linker/procedure_table.h"
#include "objects/object_system.h"
#include "objects/program_steps.h"
#include "objects/save_area.h"
#include "objects/strings_cache.h"
#include "objects/structures.h"
#include "platform/dos/dos.h"
#include "store/pc_store.h"

namespace objects {

constexpr uint16_t kDivideStubOffset = save_area_layout::kBytes;
constexpr uint16_t kResidentBlockBytes = kDivideStubOffset + 16;

inline uint16_t obtain_resident_block(platform::dos::Dos& dos) {
    const auto got = dos.allocate(uint16_t((kResidentBlockBytes + 15) / 16));
    if (!got.ok())
        throw std::runtime_error("no memory for the save area (DOS error " +
                                 std::to_string(got.error) + ")");
    return got.segment;
}

struct PcObjects {
    PcObjects(platform::dos::Dos& dos, store::PcStore& s, control::Control& control,
              linker::ProcedureTable& procedures)
        : segment(obtain_resident_block(dos)),
          system(
              dos.machine(), s.blocks, s.pids, s.store, s.errors, s.std_streams,
              [&control] {
                  return control.program.cells_known() ? control.program.pid_register().address()
                                                       : 0u;
              },
              segment),
          strings(dos.machine().memory(), system.heap(), system.save_area()),
          structures(dos.machine(), system.heap(), strings, control.context, control.errors),
          divide(dos.machine(), control.errors, {kDivideStubOffset, segment}) {
        structures.define_procedures(procedures);
        attach_program_steps(control.lifecycle, system.heap(), system.save_area(), s.store, divide);
    }
    PcObjects(const PcObjects&) = delete;
    PcObjects& operator=(const PcObjects&) = delete;

    Heap& heap() { return system.heap(); }
    SaveArea& save_area() { return system.save_area(); }

    uint16_t segment;
    ObjectSystem system;
    StringCache strings;
    Structures structures;
    control::DivideError divide;
};

}  // namespace objects
