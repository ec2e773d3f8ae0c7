// Decimal adjustment: DAA, DAS, AAA, AAS, AAM and AAD with the 8086's
// results, including AAM's divide error for a base of zero.
#include "platform/cpu/alu.h"
#include "platform/cpu/cpu.h"
#include "platform/cpu/decode.h"

namespace platform::cpu {

// DAA and DAS on the 8086: the low-digit step does not touch CF, and when
// AF was set on entry the high-digit step looks for AL above 9Fh rather than
// 99h.

void Cpu::daa() {
    const uint8_t old_al = reg8(AL);
    const uint32_t old_cf = cf_;
    const uint32_t old_af = af_;
    uint8_t al = old_al;
    cf_ = 0;
    if ((al & 0x0F) > 9 || af_) {
        al = uint8_t(al + 6);
        af_ = AF;
    } else {
        af_ = 0;
    }
    if (old_al > (old_af ? 0x9F : 0x99) || old_cf) {
        al = uint8_t(al + 0x60);
        cf_ = 1;
    }
    reg8(AL) = al;
    set_result(al);
}

void Cpu::das() {
    const uint8_t old_al = reg8(AL);
    const uint32_t old_cf = cf_;
    const uint32_t old_af = af_;
    uint8_t al = old_al;
    cf_ = 0;
    if ((al & 0x0F) > 9 || af_) {
        al = uint8_t(al - 6);
        af_ = AF;
    } else {
        af_ = 0;
    }
    if (old_al > (old_af ? 0x9F : 0x99) || old_cf) {
        al = uint8_t(al - 0x60);
        cf_ = 1;
    }
    reg8(AL) = al;
    set_result(al);
}

// On the 8086 AAA and AAS adjust AL and AH separately (no carry from AL
// into AH as on later processors).
void Cpu::aaa() {
    uint8_t& al = reg8(AL);
    if ((al & 0x0F) > 9 || af_) {
        al = uint8_t(al + 6);
        reg8(AH) = uint8_t(reg8(AH) + 1);
        af_ = AF;
        cf_ = 1;
    } else {
        af_ = 0;
        cf_ = 0;
    }
    set_result(al);
    al &= 0x0F;
}

void Cpu::aas() {
    uint8_t& al = reg8(AL);
    if ((al & 0x0F) > 9 || af_) {
        al = uint8_t(al - 6);
        reg8(AH) = uint8_t(reg8(AH) - 1);
        af_ = AF;
        cf_ = 1;
    } else {
        af_ = 0;
        cf_ = 0;
    }
    set_result(al);
    al &= 0x0F;
}

void Cpu::aam(uint8_t base) {
    if (base == 0) {
        logic<uint8_t>(0);
        return divide_error();
    }
    const uint8_t al = reg8(AL);
    reg8(AH) = uint8_t(al / base);
    reg8(AL) = logic<uint8_t>(uint8_t(al % base));
}

void Cpu::aad(uint8_t base) {
    const uint8_t product = uint8_t(reg8(AH) * base);
    reg8(AL) = add<uint8_t>(reg8(AL), product, 0);
    reg8(AH) = 0;
}

}  // namespace platform::cpu
