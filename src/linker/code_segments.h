// The code-segment loader: `_bind`, the table of the 16 segments a program
// has loaded, finding or loading a segment through BRDIR, and the two
// lifecycle steps on the table (reset at program initialisation, release
// at termination).
//
// `_bind`'s parameter block (offsets from the first byte above the return
// address):
//   +0   leading word
//   +2   segment name (a string PID)
//   +18  type (a string PID)
//   +34  procedure name (a string PID); on return +46 holds the entry
//        address (offset word, segment word), which DX:AX holds too
//
// The table is the loader's own: nothing but this code reads it, so it is
// kept here rather than in emulated memory. The loaded images are blocks
// of emulated memory from the block manager, owned by the program's
// process; they are never written back and never moved.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/fatal.h"
#include "base/streams.h"
#include "linker/procedure_table.h"
#include "linker/segment_layout.h"
#include "linker/segment_support.h"
#include "platform/machine.h"

namespace linker {

class CodeSegments {
public:
    struct Slot {
        std::array<char, segment_table_layout::kNameSize> name{};  // NUL-terminated
        platform::FarPtr load{};  // the block: offset 0 of its segment
        uint16_t image_bytes = 0;  // the file's length: the image is 100h to 100h + this
        bool in_use = false;
    };

    CodeSegments(platform::Machine& machine, SegmentSupport& support, base::OutputStream& out,
                 base::Fatal& fatal)
        : machine_(machine), support_(support), out_(out), fatal_(fatal) {}
    CodeSegments(const CodeSegments&) = delete;
    CodeSegments& operator=(const CodeSegments&) = delete;

    // Attaches `_bind`.
    void define(ProcedureTable& table);
    void bind();

    // The load address of the segment `name` (at most 7 characters): the
    // slot that holds it, or a free slot filled by loading its file.
    platform::FarPtr find_or_load(const std::string& name) { return holding(name).load; }

    // Program initialisation: every slot free, nothing released.
    void reset();
    // Program termination: the blocks of slots 1 to 15 released and those
    // slots freed; slot 0 keeps its segment.
    void release();

    const Slot& slot(uint16_t i) const { return slots_[i]; }

private:
    // The slot that holds segment `name`, filled now if none does.
    const Slot& holding(const std::string& name);
    // Reads the file of segment `name` into a fresh block at offset 100h.
    Slot load(const std::string& name);
    // The entry offset of procedure `procedure` of type `type` in the image
    // of `slot`, walking its chain of headers; every failure ends the
    // program.
    uint16_t entry_point(const Slot& slot, const std::string& procedure, const std::string& type,
                         const std::string& segment);
    [[noreturn]] void not_found(const std::string& procedure, const std::string& type,
                                const std::string& segment, const char* message);

    platform::Machine& machine_;
    SegmentSupport& support_;
    base::OutputStream& out_;
    base::Fatal& fatal_;
    std::array<Slot, segment_table_layout::kSlots> slots_{};
};

}  // namespace linker
