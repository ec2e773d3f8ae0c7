// The resident run-time system's segments in emulated memory, obtained as
// DOS memory blocks owned by the host's own process:
//   the link-trap segment   "linker V1", its zero, the handler at 000Ah
//   the stub segment        one five-byte stub per standard procedure
//   the data segment        the standard procedure table at 0000h, then the
//                           host's argument vector and its words
//   the save-area segment   the save area at 0000h (the collector scans it),
//                           then the divide-error handler's stub, outside
//                           the scanned range
#pragma once

#include <cstdint>

#include "linker/link_trap.h"
#include "linker/procedure_table.h"
#include "objects/save_area.h"
#include "platform/dos/dos.h"

namespace host {

namespace resident_layout {
constexpr uint16_t kTableOffset = 0x0000;
constexpr uint16_t kArgumentsOffset = linker::table_layout::kBytes;  // 0960h
constexpr uint16_t kDivideStubOffset = objects::save_area_layout::kBytes;  // 0A80h
constexpr uint16_t kSaveAreaBlockBytes = kDivideStubOffset + platform::kStubSize;
}  // namespace resident_layout

struct ResidentSegments {
    uint16_t trap = 0;
    uint16_t stubs = 0;
    uint16_t data = 0;
    uint16_t save_area = 0;

    // Obtains the four blocks for the current process; the data segment
    // holds the table and `argument_bytes` more. Throws std::runtime_error
    // when the DOS has no room.
    static ResidentSegments allocate(platform::dos::Dos& dos, size_t argument_bytes);
};

}  // namespace host
