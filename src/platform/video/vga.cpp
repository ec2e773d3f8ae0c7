// The EGA/VGA adapter's planes and registers.
#include "platform/video/vga.h"

#include "platform/video/palette.h"

namespace platform::video {
namespace {

// Carries out the program's accesses to display memory and to the adapter's ports. Port writes set
// the registers that decide how read and write treat the four planes, which hold one byte each at
// every offset. A planar read also fills the latches, and later writes merge them with the
// processor's byte, so a program must read an address before a write that is to keep some of its
// pixels. With chain 4 on, the low two address bits pick the plane and the latches are bypassed.
uint8_t rotate_right(uint8_t v, int n) {
    n &= 7;
    return n == 0 ? v : uint8_t((v >> n) | (v << (8 - n)));
}

}  // namespace

Vga::Vga() {
    reset_registers(false);
    load_default_palette(false);
}

void Vga::attach(Memory& memory, PortBus& ports) {
    memory.map_device(kVgaWindowBegin, kVgaWindowEnd, this);
    ports.attach_range(0x3C0, 0x3CF, this);
    ports.attach(0x3D4, this);
    ports.attach(0x3D5, this);
    ports.attach(0x3DA, this);
}

// Claims just the sequencer and graphics controller ports, the ones that steer plane accesses;
// attribute, DAC, CRTC and status ports are left alone.
void Vga::attach_planes(Memory& memory, PortBus& ports) {
    memory.map_device(kVgaWindowBegin, kVgaWindowEnd, this);
    for (uint16_t port : {0x3C4, 0x3C5, 0x3CE, 0x3CF}) ports.attach(port, this);
}

// Leaves all planes enabled, no rotation and a full bit mask, so a plain planar write stores its
// byte in all four planes. Plane contents, attribute registers and the DAC are not touched.
void Vga::reset_registers(bool chain4) {
    seq_ = {0x03, 0x01, 0x0F, 0x00, uint8_t(chain4 ? 0x0E : 0x06)};
    gc_ = {0x00, 0x00, 0x00, 0x00, 0x00, uint8_t(chain4 ? 0x40 : 0x00), 0x05, 0x0F, 0xFF};
    latch_ = {};
}

// Colours take two lookups, attribute register and then DAC. In 16-colour modes colour 6 goes
// through register value 14h to DAC entry 14h, which is red 42, green 21, blue 0. For 256 colours
// the first lookup is the identity.
void Vga::load_default_palette(bool colors256) {
    for (int i = 0; i < 16; ++i) attr_[i] = colors256 ? uint8_t(i) : kDefaultAttributePalette[i];
    attr_[attr::kModeControl] = colors256 ? 0x41 : 0x01;
    attr_[attr::kOverscan] = 0;
    attr_[attr::kColorPlaneEnable] = 0x0F;
    attr_[0x13] = 0;
    attr_[attr::kColorSelect] = 0;
    for (int i = 0; i < 256; ++i)
        dac_[i] = colors256 ? default_color256(uint8_t(i)) : (i < 64 ? ega_color(uint8_t(i)) : Rgb6{});
}

void Vga::clear_planes() {
    for (auto& p : planes_) p.fill(0);
}

// Bit 7 is the leftmost pixel of the byte. Plane p supplies bit p of the result, so a pixel set in
// planes 0 and 2 is colour 5. The latches stay as they are.
uint8_t Vga::planar_pixel(uint32_t offset, int bit) const {
    offset &= kPlaneSize - 1;
    uint8_t c = 0;
    for (int p = 0; p < 4; ++p) c |= uint8_t(((planes_[p][offset] >> bit) & 1) << p);
    return c;
}

uint8_t Vga::read(uint32_t address) {
    const uint32_t offset = (address - kVgaWindowBegin) & (kPlaneSize - 1);
    // The offset keeps its low two bits: window offset 5 is byte 5 of plane 1, where
    // render_graphics looks for it too.
    if (seq_[seq::kMemoryMode] & seq::kChain4) return planes_[offset & 3][offset];
    // All four planes are latched whichever read mode or plane is selected, since a later write
    // may need any of them.
    for (int p = 0; p < 4; ++p) latch_[p] = planes_[p][offset];
    if (gc_[gc::kMode] & 0x08) {
        // Read mode 1: a bit is set where every plane that "don't care"
        // keeps matches the colour compare value.
        uint8_t match = 0xFF;
        // With all planes compared and a compare value of 5, a result bit is set just where the
        // pixel is colour 5. If no plane is compared, the result is FFh.
        for (int p = 0; p < 4; ++p) {
            if (!((gc_[gc::kColorDontCare] >> p) & 1)) continue;
            const uint8_t want = ((gc_[gc::kColorCompare] >> p) & 1) ? 0xFF : 0x00;
            match &= uint8_t(~(latch_[p] ^ want));
        }
        return match;
    }
    return latch_[read_map_select()];
}

// Bits 3 and 4 of the data rotate register choose the function; the rotate count shares that
// register in bits 0 to 2.
uint8_t Vga::alu(int plane, uint8_t value) const {
    const uint8_t l = latch_[plane];
    switch ((gc_[gc::kDataRotate] >> 3) & 3) {
        case 1: return uint8_t(value & l);
        case 2: return uint8_t(value | l);
        case 3: return uint8_t(value ^ l);
        default: return value;
    }
}

void Vga::write(uint32_t address, uint8_t value) {
    const uint32_t offset = (address - kVgaWindowBegin) & (kPlaneSize - 1);
    if (seq_[seq::kMemoryMode] & seq::kChain4) {
        if ((map_mask() >> (offset & 3)) & 1) planes_[offset & 3][offset] = value;
        return;
    }
    const uint8_t mode = gc_[gc::kMode] & 3;
    const uint8_t rotated = rotate_right(value, gc_[gc::kDataRotate]);
    uint8_t mask = gc_[gc::kBitMask];
    // In write mode 3 the processor's byte only narrows the mask; the colour comes from set/reset
    // and skips the latch function below.
    if (mode == 3) mask &= rotated;
    for (int p = 0; p < 4; ++p) {
        if (!((map_mask() >> p) & 1)) continue;
        const uint8_t set_reset = ((gc_[gc::kSetReset] >> p) & 1) ? 0xFF : 0x00;
        uint8_t v;
        switch (mode) {
            case 1:  // latches straight back
                planes_[p][offset] = latch_[p];
                continue;
            // The value is a colour here: 5 fills planes 0 and 2 with ones and planes 1 and 3 with
            // zeros.
            case 2: v = ((value >> p) & 1) ? 0xFF : 0x00; break;
            case 3: v = set_reset; break;
            default: v = ((gc_[gc::kEnableSetReset] >> p) & 1) ? set_reset : rotated; break;
        }
        if (mode != 3) v = alu(p, v);
        // Masked-out bits come from the latch, not from what the plane holds now. Latch A0h, v FFh
        // and mask 0Fh give AFh.
        planes_[p][offset] = uint8_t((v & mask) | (latch_[p] & ~mask));
    }
}

uint8_t Vga::in8(uint16_t port) {
    switch (port) {
        case 0x3C0: return attr_index_;
        case 0x3C1: return attr_[attr_index_ % kAttrCount];
        case 0x3C2: return 0x10;  // input status 0: switch sense
        case 0x3C4: return seq_index_;
        case 0x3C5: return seq_index_ < kSeqCount ? seq_[seq_index_] : 0xFF;
        case 0x3C6: return dac_pel_mask_;
        case 0x3C7: return dac_state_;
        case 0x3C8: return dac_write_;
        case 0x3C9: {
            const Rgb6& c = dac_[dac_read_];
            const uint8_t v = dac_read_step_ == 0 ? c.r : dac_read_step_ == 1 ? c.g : c.b;
            // Three reads deliver red, green and blue, then move on to the next entry.
            if (++dac_read_step_ == 3) dac_read_step_ = 0, ++dac_read_;
            return v;
        }
        case 0x3CC: return misc_output_;
        case 0x3CE: return gc_index_;
        case 0x3CF: return gc_index_ < kGcCount ? gc_[gc_index_] : 0xFF;
        case 0x3D4: return crtc_index_;
        case 0x3D5: return crtc_index_ < kCrtcCount ? crtc_[crtc_index_] : 0xFF;
        case 0x3DA:
            // Input status 1 also resets the attribute controller's flip-flop.
            // Retrace and display-enable bits alternate so wait loops end.
            attr_flip_ = false;
            // Bits 0 and 3 flip together, so a loop waiting for either level sees it within two
            // reads.
            status_toggle_ ^= 0x09;
            return status_toggle_;
        default: return 0xFF;
    }
}

void Vga::out8(uint16_t port, uint8_t v) {
    switch (port) {
        case 0x3C0:
            // One port takes index and data in turn, and a read of 3DAh makes the next write an
            // index again.
            if (!attr_flip_)
                attr_index_ = v & 0x3F;
            else if ((attr_index_ & 0x1F) < kAttrCount)
                attr_[attr_index_ & 0x1F] = v;
            attr_flip_ = !attr_flip_;
            break;
        case 0x3C2: misc_output_ = v; break;
        case 0x3C4: seq_index_ = v; break;
        case 0x3C5:
            if (seq_index_ < kSeqCount) seq_[seq_index_] = v;
            break;
        case 0x3C6: dac_pel_mask_ = v; break;
        // Setting an index restarts at red, abandoning a half-finished triple. Reading and writing
        // keep separate positions.
        case 0x3C7: dac_read_ = v, dac_read_step_ = 0, dac_state_ = 0; break;
        case 0x3C8: dac_write_ = v, dac_write_step_ = 0, dac_state_ = 3; break;
        case 0x3C9: {
            // Each component takes effect as soon as it is written, cut to 6 bits.
            Rgb6& c = dac_[dac_write_];
            (dac_write_step_ == 0 ? c.r : dac_write_step_ == 1 ? c.g : c.b) = uint8_t(v & 63);
            if (++dac_write_step_ == 3) dac_write_step_ = 0, ++dac_write_;
            break;
        }
        case 0x3CE: gc_index_ = v; break;
        case 0x3CF:
            if (gc_index_ < kGcCount) gc_[gc_index_] = v;
            break;
        case 0x3D4: crtc_index_ = v; break;
        case 0x3D5:
            if (crtc_index_ < kCrtcCount) crtc_[crtc_index_] = v;
            break;
        default: break;
    }
}

}  // namespace platform::video
