// The link trap handler and the linker that patches call sites.
#include "linker/link_trap.h"

#include "linker/emulated_text.h"

namespace linker {

using platform::FarPtr;

LinkTrap::LinkTrap(platform::Machine& machine, const ProcedureTable& table,
                   base::OutputStream& out, base::Fatal& fatal, uint16_t segment)
    : machine_(machine), table_(table), out_(out), fatal_(fatal), segment_(segment) {
    auto& memory = machine_.memory();
    for (uint16_t i = 0; i < sizeof trap_layout::kSignature; ++i)
        memory.write8(segment_, i, uint8_t(trap_layout::kSignature[i]));
    machine_.add_stub(segment_, trap_layout::kHandler, "link trap", [this] { handle(); },
                      platform::StubReturn::Interrupt);
}

void LinkTrap::install() { machine_.set_vector(trap_layout::kVector, handler()); }

void LinkTrap::handle() {
    // The interrupt pushed the flags, CS and IP; IP points at the name. The
    // registers the handler must keep (DS, ES, SI, DI, BP, SS, SP and, via
    // the IRET, the flags) are never touched here.
    auto& cpu = machine_.cpu();
    auto& memory = machine_.memory();
    const uint16_t ss = cpu.ss();
    const uint16_t sp = cpu.sp();
    const FarPtr name{memory.read16(ss, sp), memory.read16(ss, uint16_t(sp + 2))};
    resolve(name);
    memory.write16(ss, sp, uint16_t(name.off - site_layout::kName));
}

void LinkTrap::resolve(FarPtr name) {
    auto& memory = machine_.memory();
    const std::string text = read_text(memory, name);
    const auto entry = table_.lookup(text);
    if (!entry) {
        out_.printf("linker error can not find %s\n", text.c_str());
        fatal_.saerror("called by linker");
    }
    // Found names have 3 to 19 characters, so the site has room for the
    // far call: offsets 0 to 5, then no-operations up to the old zero.
    const uint16_t site = uint16_t(name.off - site_layout::kName);
    auto at = [&](uint16_t k) { return uint16_t(site + k); };
    memory.write8(name.seg, at(0), site_layout::kNop);
    memory.write8(name.seg, at(1), site_layout::kCallFar);
    memory.write16(name.seg, at(site_layout::kEntryOffset), entry->off);
    memory.write16(name.seg, at(site_layout::kEntrySegment), entry->seg);
    const uint16_t end = uint16_t(text.size() + 2);  // the byte that held the zero
    for (uint16_t k = site_layout::kPadding; k <= end; ++k)
        memory.write8(name.seg, at(k), site_layout::kNop);
}

}  // namespace linker
