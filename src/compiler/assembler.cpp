// 8086 instruction encodings and the sizing of jumps.
#include "compiler/assembler.h"

#include <stdexcept>

namespace compiler::x86 {

namespace {
// Indexed by SReg, so the order must follow that enum.
constexpr uint8_t kSegmentPrefix[] = {0x26, 0x2E, 0x36, 0x3E};  // ES, CS, SS, DS
constexpr uint8_t kJmpShort = 0xEB, kJmpNear = 0xE9, kCallNear = 0xE8, kJccShort = 0x70;
bool fits8(int32_t v) { return v >= -128 && v <= 127; }
}  // namespace

Label Assembler::new_label() {
    labels_.push_back({});
    return Label(labels_.size() - 1);
}

// Items take no room in the byte stream until finish(), so several can share one position. The
// item count stored beside the position tells whether the label stands before or behind them.
void Assembler::bind(Label label) {
    labels_[label] = {here(), uint32_t(items_.size()), true};
}

void Assembler::word(uint16_t w) {
    byte(uint8_t(w));
    byte(uint8_t(w >> 8));
}

// Here `at` is a position in the unsized stream, as here() gave it, and both bytes must already
// have been written.
void Assembler::patch16(uint32_t at, uint16_t value) {
    bytes_[at] = uint8_t(value);
    bytes_[at + 1] = uint8_t(value >> 8);
}

// Writes a zero word as a placeholder; finish() fills in the offset once the labels have their
// final places.
void Assembler::label_word(Label label) {
    fixups_.push_back({here(), uint32_t(items_.size()), label});
    word(0);
}

void Assembler::item(Item::Kind kind, uint8_t cond, uint32_t target) {
    // Jumps start at their short size and a near call is fixed at 3 bytes. Frame items start at 0
    // because set_frame() may come after them; finish() sizes them.
    uint8_t size = 2;
    if (kind == Item::Call) size = 3;
    if (kind == Item::FrameAlloc || kind == Item::FrameFree) size = 0;
    items_.push_back({kind, cond, size, here(), target});
}

uint32_t Assembler::new_frame() {
    frames_.push_back(0);
    return uint32_t(frames_.size() - 1);
}

// ---- encodings -------------------------------------------------------------

void Assembler::prefix(const Mem& m) {
    if (m.seg >= 0) byte(kSegmentPrefix[m.seg]);
}

void Assembler::modrm(uint8_t reg, const Mem& m) {
    // Mod 00 with r/m 6 means a direct address, not [bp]. A zero displacement on bp therefore
    // needs the 8-bit form: at_bp(0) with AX gives 46 00.
    if (m.rm < 0) {
        byte(uint8_t(0x06 | (reg << 3)));
        word(uint16_t(m.disp));
    } else if (m.disp == 0 && m.rm != 6) {
        byte(uint8_t((reg << 3) | m.rm));
    } else if (fits8(m.disp)) {
        byte(uint8_t(0x40 | (reg << 3) | m.rm));
        byte(uint8_t(m.disp));
    } else {
        byte(uint8_t(0x80 | (reg << 3) | m.rm));
        word(uint16_t(m.disp));
    }
}

void Assembler::group(uint8_t opcode, uint8_t sub, const Mem& m) {
    prefix(m);
    byte(opcode);
    modrm(sub, m);
}

void Assembler::group(uint8_t opcode, uint8_t sub, Reg r) {
    byte(opcode);
    modrm(sub, r);
}

void Assembler::mov(Reg d, uint16_t imm) {
    byte(uint8_t(0xB8 + d));
    word(imm);
}

void Assembler::mov(Reg d, Reg s) {
    byte(0x8B);
    modrm(d, s);
}

void Assembler::mov(Reg d, Mem s) {
    prefix(s);
    // The accumulator form has no mod r/m byte and saves one byte over 8B.
    if (d == AX && s.rm < 0) {
        byte(0xA1);  // mov ax, [disp16]
        word(uint16_t(s.disp));
        return;
    }
    byte(0x8B);
    modrm(d, s);
}

void Assembler::mov(Mem d, Reg s) {
    prefix(d);
    if (s == AX && d.rm < 0) {
        byte(0xA3);  // mov [disp16], ax
        word(uint16_t(d.disp));
        return;
    }
    byte(0x89);
    modrm(s, d);
}

void Assembler::mov_imm(Mem d, uint16_t imm) {
    // The displacement belongs to the operand and must precede the immediate, so group() runs
    // first.
    group(0xC7, 0, d);
    word(imm);
}

// The same three-byte encoding as a move of a constant, with the immediate left to a fixup.
void Assembler::mov_label(Reg d, Label label) {
    byte(uint8_t(0xB8 + d));
    label_word(label);
}

void Assembler::mov_byte(Mem d, uint8_t imm) {
    group(0xC6, 0, d);
    byte(imm);
}

void Assembler::cmp_byte(Mem d, uint8_t imm) {
    group(0x80, Cmp, d);
    byte(imm);
}

void Assembler::mov(SReg d, Reg s) {
    byte(0x8E);
    modrm(d, s);
}

void Assembler::mov(Reg d, SReg s) {
    byte(0x8C);
    modrm(s, d);
}

void Assembler::mov(SReg d, Mem s) { group(0x8E, d, s); }
void Assembler::mov(Mem d, SReg s) { group(0x8C, s, d); }
void Assembler::push(Mem m) { group(0xFF, 6, m); }
void Assembler::pop(Mem m) { group(0x8F, 0, m); }

void Assembler::alu(Alu op, Reg d, Reg s) {
    // Each operation owns a block of eight opcodes: +3 has the register as destination, +1 the
    // memory operand. Cmp is 7, so cmp reg, r/m is 3B.
    byte(uint8_t(op * 8 + 3));
    modrm(d, s);
}

void Assembler::alu(Alu op, Reg d, Mem s) {
    prefix(s);
    byte(uint8_t(op * 8 + 3));
    modrm(d, s);
}

void Assembler::alu(Alu op, Mem d, Reg s) {
    prefix(d);
    byte(uint8_t(op * 8 + 1));
    modrm(s, d);
}

void Assembler::alu(Alu op, Reg d, int16_t imm) {
    // Opcode 83 sign-extends its byte, so -128 to 127 fit. Add bx, 5 becomes 83 C3 05, while sub
    // ax, 300 takes the accumulator form 2D 2C 01.
    if (fits8(imm)) {
        byte(0x83);
        modrm(op, d);
        byte(uint8_t(imm));
    } else if (d == AX) {
        byte(uint8_t(op * 8 + 5));
        word(uint16_t(imm));
    } else {
        byte(0x81);
        modrm(op, d);
        word(uint16_t(imm));
    }
}

void Assembler::alu(Alu op, Mem d, int16_t imm) {
    prefix(d);
    byte(fits8(imm) ? 0x83 : 0x81);
    modrm(op, d);
    if (fits8(imm)) byte(uint8_t(imm));
    else word(uint16_t(imm));
}

// The 8086 shifts by one or by CL. A count above 2 overwrites CX, so the caller must keep nothing
// there and r must be another register; a count of 0 emits nothing.
void Assembler::shl(Reg r, uint8_t count) {
    if (count <= 2) {
        for (uint8_t i = 0; i < count; ++i) group(0xD1, 4, r);
        return;
    }
    mov(CX, uint16_t(count));
    group(0xD3, 4, r);  // shl r, cl
}

// A segment override in s is ignored, since lea computes only an offset.
void Assembler::lea(Reg d, Mem s) {
    byte(0x8D);
    modrm(d, s);
}

void Assembler::test(Reg a, Reg b) {
    byte(0x85);
    modrm(b, a);
}

void Assembler::ret(uint16_t pop) {
    if (pop == 0) {
        byte(0xC3);
    } else {
        byte(0xC2);
        word(pop);
    }
}

void Assembler::trap(std::string_view name) {
    int_(0x18);
    for (char c : name) byte(uint8_t(c));
    byte(0);
}

// ---- layout ------------------------------------------------------------------

uint32_t Assembler::final_of(uint32_t at, uint32_t items_before) const {
    // Valid only once finish() has filled grown_, and exact only when the sizes have settled.
    return at + grown_[items_before];
}

std::vector<uint8_t> Assembler::finish() {
    // Frame sizes are settled before any jump is measured, so set_frame() must have been called by
    // now. A frame of 127 bytes takes 3 bytes to allocate, one of 128 takes 4.
    for (Item& it : items_) {
        if (it.kind == Item::FrameAlloc) it.size = frames_[it.target] == 0 ? 0 : fits8(frames_[it.target]) ? 3 : 4;
        if (it.kind == Item::FrameFree) it.size = frames_[it.target] == 0 ? 0 : 2;
    }
    for (const LabelInfo& l : labels_)
        if (!l.bound) throw std::logic_error("a label was never bound");
    // A jump to the very next instruction is no jump at all.
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        const LabelInfo& l = labels_[it.target];
        // Equal positions are not enough, as other items may stand between; the label must also
        // count exactly this item as its last predecessor.
        if (it.kind == Item::Jmp && l.at == it.at && l.items_before == i + 1) it.size = 0;
    }

    // One entry more than there are items, so that a label behind the last item has a sum too.
    grown_.assign(items_.size() + 1, 0);
    for (bool changed = true; changed;) {
        // Sums go stale when a jump grows later in the same pass. Any growth forces another pass,
        // so the last one leaves sums that match the final sizes.
        for (size_t i = 0; i < items_.size(); ++i) grown_[i + 1] = grown_[i] + items_[i].size;
        changed = false;
        for (size_t i = 0; i < items_.size(); ++i) {
            Item& it = items_[i];
            if ((it.kind != Item::Jmp && it.kind != Item::Jcc) || it.size != 2) continue;  // sized for good
            const LabelInfo& l = labels_[it.target];
            // The distance counts from the end of the short jump: 127 bytes ahead still fits, 128
            // makes it grow.
            const int32_t from = int32_t(final_of(it.at, uint32_t(i))) + 2;
            const int32_t to = int32_t(final_of(l.at, l.items_before));
            if (!fits8(to - from)) {
                it.size = it.kind == Item::Jmp ? 3 : 5;
                changed = true;
            }
        }
    }

    std::vector<uint8_t> out;
    out.reserve(bytes_.size() + grown_.back());
    auto target_of = [&](const Item& it) {
        const LabelInfo& l = labels_[it.target];
        return int32_t(final_of(l.at, l.items_before));
    };
    auto rel16 = [&](int32_t value) {
        out.push_back(uint8_t(value));
        out.push_back(uint8_t(value >> 8));
    };
    uint32_t pos = 0;
    for (const Item& it : items_) {
        // Items were appended in stream order, so the plain bytes between two of them are copied
        // as one run.
        out.insert(out.end(), bytes_.begin() + pos, bytes_.begin() + it.at);
        pos = it.at;
        const int32_t start = int32_t(out.size());
        switch (it.kind) {
        case Item::Jmp:
            if (it.size == 0) break;
            if (it.size == 2) {
                out.push_back(kJmpShort);
                out.push_back(uint8_t(target_of(it) - (start + 2)));
            } else {
                out.push_back(kJmpNear);
                rel16(target_of(it) - (start + 3));
            }
            break;
        case Item::Jcc:
            if (it.size == 2) {
                out.push_back(uint8_t(kJccShort + it.cond));
                out.push_back(uint8_t(target_of(it) - (start + 2)));
            } else {
                // The inverted condition jumps over a near jump.
                out.push_back(uint8_t(kJccShort + invert(Cond(it.cond))));
                // Skips the three bytes of the near jump. A far je becomes 75 03 E9 and a 16-bit
                // distance, counted from the end of all five bytes.
                out.push_back(3);
                out.push_back(kJmpNear);
                rel16(target_of(it) - (start + 5));
            }
            break;
        case Item::Call:
            out.push_back(kCallNear);
            rel16(target_of(it) - (start + 3));
            break;
        case Item::FrameAlloc: {
            const uint16_t n = frames_[it.target];
            if (n == 0) break;
            // The form chosen here must match the size set at the start of finish(), or every
            // later offset would be wrong.
            out.push_back(fits8(n) ? 0x83 : 0x81);
            out.push_back(0xEC);  // sub sp, n
            out.push_back(uint8_t(n));
            if (!fits8(n)) out.push_back(uint8_t(n >> 8));
            break;
        }
        case Item::FrameFree:
            if (frames_[it.target] == 0) break;
            out.push_back(0x8B);
            out.push_back(0xE5);  // mov sp, bp
            break;
        }
    }
    // The bytes behind the last item, or the whole stream when there are no items.
    out.insert(out.end(), bytes_.begin() + pos, bytes_.end());

    final_.resize(labels_.size());
    for (size_t i = 0; i < labels_.size(); ++i) final_[i] = uint16_t(final_of(labels_[i].at, labels_[i].items_before));
    // Patched in the output, not in the stream, because each word has moved by the sizes of the
    // items before it.
    for (const Fixup& f : fixups_) {
        const uint32_t at = final_of(f.at, f.items_before);
        out[at] = uint8_t(final_[f.label]);
        out[at + 1] = uint8_t(final_[f.label] >> 8);
    }
    return out;
}

}  // namespace compiler::x86
