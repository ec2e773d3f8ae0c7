// Single pixels and straight lines in whatever mode the display is in:
// on the Hercules page through the card's pixel routine, in BIOS graphics
// through the BIOS write-pixel service (one video service a pixel), and in
// text mode as a plus sign in the character cell, written by the console's
// single-character output in the text attribute.
#pragma once

#include <cstdint>

#include "display/display_state.h"
#include "display/hercules_card.h"
#include "platform/bios/console_ops.h"
#include "platform/bios/video_services.h"

namespace display {

class Pixels {
public:
    Pixels(const DisplayState& state, platform::bios::VideoServices& video,
           platform::bios::ConsoleOps& console, HerculesCard& card)
        : state_(state), video_(video), console_(console), card_(card) {}

    // Coordinates are pixels, or in text mode a column and a row; the
    // colour's low byte is used (not at all in text mode). Pixels outside
    // the screen go to the mode's routine unchanged.
    void plot(int16_t x, int16_t y, uint16_t colour);
    void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t colour);

private:
    const DisplayState& state_;
    platform::bios::VideoServices& video_;
    platform::bios::ConsoleOps& console_;
    HerculesCard& card_;
};

}  // namespace display
