// String instructions (MOVS CMPS STOS LODS SCAS, byte and word) with the
// repeat prefixes. The source is DS:SI unless a segment override names
// another segment; the destination is always ES:DI. A repeated instruction
// runs to its end within one step.
#include "platform/cpu/alu.h"
#include "platform/cpu/cpu.h"
#include "platform/cpu/decode.h"

namespace platform::cpu {

namespace {

bool compares(uint8_t opcode) { return opcode == 0xA6 || opcode == 0xA7 || opcode >= 0xAE; }

}  // namespace

void Cpu::string_op(uint8_t opcode) {
    const bool word = opcode & 1;
    const uint16_t size = word ? 2 : 1;
    const uint16_t delta = (control_ & DF) ? uint16_t(-size) : size;
    const uint16_t src = sregs_[data_seg_];

    auto once = [&] {
        uint16_t& si = regs_[SI];
        uint16_t& di = regs_[DI];
        const uint16_t es = sregs_[ES];
        switch (opcode) {
            case 0xA4: write8(es, di, read8(src, si)); break;
            case 0xA5: write16(es, di, read16(src, si)); break;
            case 0xA6: sub<uint8_t>(read8(src, si), read8(es, di), 0); break;
            case 0xA7: sub<uint16_t>(read16(src, si), read16(es, di), 0); break;
            case 0xAA: write8(es, di, reg8(AL)); break;
            case 0xAB: write16(es, di, regs_[AX]); break;
            case 0xAC: reg8(AL) = read8(src, si); break;
            case 0xAD: regs_[AX] = read16(src, si); break;
            case 0xAE: sub<uint8_t>(reg8(AL), read8(es, di), 0); break;
            default: sub<uint16_t>(regs_[AX], read16(es, di), 0); break;
        }
        // STOS and SCAS leave SI alone; LODS leaves DI alone.
        if (opcode < 0xAA || opcode == 0xAC || opcode == 0xAD) si = uint16_t(si + delta);
        if (opcode < 0xAC || opcode >= 0xAE) di = uint16_t(di + delta);
    };

    if (repeat_ == 0) {
        once();
        return;
    }
    // REPE/REP (F3h) repeats a comparison while ZF is set, REPNE (F2h)
    // while it is clear; the other instructions treat both alike.
    const bool until_clear = repeat_ == 0xF3;
    while (regs_[CX] != 0) {
        once();
        regs_[CX] = uint16_t(regs_[CX] - 1);
        if (compares(opcode) && zf() != until_clear) break;
    }
}

}  // namespace platform::cpu
