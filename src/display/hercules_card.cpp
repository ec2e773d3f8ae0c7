// The Hercules card's mode switches and pixels.
#include "display/hercules_card.h"

#include "platform/video/hercules.h"

namespace display {

namespace hgc = platform::video::hgc;
using namespace hercules_card;

// The configuration is written before the mode so that the card accepts graphics. The first mode
// write leaves the display bit clear while the registers change.
void HerculesCard::program(uint8_t mode_control, const std::array<uint8_t, 12>& registers) {
    platform::PortBus& ports = machine_.ports();
    ports.out8(hgc::kConfigPort, kConfiguration);
    ports.out8(hgc::kModePort, mode_control);
    for (uint8_t i = 0; i < registers.size(); ++i) {
        ports.out8(hgc::kCrtcIndexPort, i);
        ports.out8(hgc::kCrtcDataPort, registers[i]);
    }
    // Neither mode value has bit 3 set, so the addition acts as an OR: 02h becomes 0Ah and 20h
    // becomes 28h.
    ports.out8(hgc::kModePort, uint8_t(mode_control + kDisplayOn));
}

void HerculesCard::hgcgraphics() { program(kGraphicsModeControl, kGraphicsRegisters); }

void HerculesCard::hgctext() { program(kTextModeControl, kTextRegisters); }

void HerculesCard::setpixel(int16_t x, int16_t y, uint16_t colour) {
    // Checked before the offset is formed, since an x of 720 would land on another line's bytes.
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    platform::Memory& m = machine_.memory();
    // Byte 2000h * (y mod 4) + 90 * (y div 4) + x div 8, bit 7 - x mod 8.
    const uint16_t offset = hgc::pixel_offset(x, y);
    // For x = 10, 10 & 7 is 2 and the mask is 20h.
    const uint8_t bit = uint8_t(0x80 >> (x & 7));
    const uint8_t old = m.read8(kPageSegment, offset);
    m.write8(kPageSegment, offset, (colour & 0xFF) ? uint8_t(old | bit) : uint8_t(old & ~bit));
}

void HerculesCard::clear_page() {
    platform::Memory& m = machine_.memory();
    for (uint32_t i = 0; i < kPageBytes; ++i) m.write8(kPageSegment, uint16_t(i), 0);
}

}  // namespace display
