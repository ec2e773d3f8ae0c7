// The link trap: interrupt 18h followed by a procedure name. On the first
// execution of a site the linker looks the name up and rewrites the site
// into a direct far call, then lowers the return address by 2 so the
// processor runs the rewritten site at once.
//
//   site as emitted          CD 18 name... 00
//   site once resolved       90 9A off-lo off-hi seg-lo seg-hi 90...
//
// The handler's segment begins with "linker V1" and its zero; the handler
// (a host call and IRET) follows at offset 000Ah, where vector 18h points.
#pragma once

#include <cstdint>

#include "base/fatal.h"
#include "base/streams.h"
#include "linker/procedure_table.h"
#include "platform/machine.h"

namespace linker {

namespace trap_layout {
constexpr char kSignature[] = "linker V1";  // with its zero, 10 bytes
constexpr uint16_t kHandler = 0x000A;
constexpr uint16_t kBytes = kHandler + platform::kStubSize;
constexpr uint8_t kVector = 0x18;
}  // namespace trap_layout

namespace site_layout {
constexpr uint8_t kInt = 0xCD;
constexpr uint8_t kNop = 0x90;
constexpr uint8_t kCallFar = 0x9A;
constexpr uint16_t kName = 2;       // the name follows the interrupt instruction
constexpr uint16_t kEntryOffset = 2;
constexpr uint16_t kEntrySegment = 4;
constexpr uint16_t kPadding = 6;    // no-operations from here to the old zero
}  // namespace site_layout

class LinkTrap {
public:
    // Writes the signature and the handler into `segment`:0000.
    LinkTrap(platform::Machine& machine, const ProcedureTable& table, base::OutputStream& out,
             base::Fatal& fatal, uint16_t segment);
    LinkTrap(const LinkTrap&) = delete;
    LinkTrap& operator=(const LinkTrap&) = delete;

    // Points interrupt vector 18h at the handler.
    void install();
    platform::FarPtr handler() const { return {trap_layout::kHandler, segment_}; }

    // The linker: given the address of a site's name, patches the site as
    // its table entry gives it. An unknown name is reported and ends the
    // program through the run-time error routine; it does not return then.
    void resolve(platform::FarPtr name);

private:
    void handle();

    platform::Machine& machine_;
    const ProcedureTable& table_;
    base::OutputStream& out_;
    base::Fatal& fatal_;
    uint16_t segment_;
};

}  // namespace linker
