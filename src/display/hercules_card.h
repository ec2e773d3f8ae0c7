// The Hercules graphics card as this system drives it: switching between
// its 720x348 graphics page and 80x25 text through the card's own ports,
// and single pixels of graphics page 0 at B000h, whose scan lines are
// interleaved in four banks of 2000h bytes, 90 bytes a line.
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine.h"

namespace display {

namespace hercules_card {
// Configuration switch: graphics allowed, page 0 only.
constexpr uint8_t kConfiguration = 0x01;
// Display mode control values; the display is off while the CRT
// controller's registers change and is switched on afterwards.
constexpr uint8_t kGraphicsModeControl = 0x02;
constexpr uint8_t kTextModeControl = 0x20;
constexpr uint8_t kDisplayOn = 0x08;
// CRT controller registers 0 to 11 of each mode.
constexpr std::array<uint8_t, 12> kGraphicsRegisters = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                                        0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
constexpr std::array<uint8_t, 12> kTextRegisters = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06,
                                                    0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
// Graphics page 0.
constexpr uint16_t kPageSegment = 0xB000;
constexpr uint16_t kPageBytes = 0x8000;
constexpr int16_t kWidth = 720;
constexpr int16_t kHeight = 348;
}  // namespace hercules_card

class HerculesCard {
public:
    explicit HerculesCard(platform::Machine& machine) : machine_(machine) {}

    // Switch the card; display memory is not cleared by either.
    void hgcgraphics();
    void hgctext();

    // One pixel of page 0. Only (x, y) with 0 <= x < 720 and 0 <= y < 348
    // lie on the page; any other is not drawn, so nothing outside the page
    // (or wrapped onto another of its lines) is ever written. A colour
    // whose low byte is 0 turns the pixel off, any other turns it on; no
    // other pixel of its byte changes.
    void setpixel(int16_t x, int16_t y, uint16_t colour);

    // Zero to all 32768 bytes of page 0.
    void clear_page();

private:
    void program(uint8_t mode_control, const std::array<uint8_t, 12>& registers);

    platform::Machine& machine_;
};

}  // namespace display
