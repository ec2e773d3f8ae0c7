// Pixels by display mode, and lines.
#include "display/pixels.h"

#include "display/line.h"

namespace display {

namespace {
constexpr uint8_t kPage = 0;
constexpr uint8_t kTextPixel = '+';
}  // namespace

void Pixels::plot(int16_t x, int16_t y, uint16_t colour) {
    switch (state_.mode) {
        case DisplayMode::BiosGraphics:
            video_.write_pixel(uint16_t(x), uint16_t(y), uint8_t(colour), kPage);
            break;
        case DisplayMode::Text:
            // The console's output moves the cursor on by one, as it does
            // for any character.
            video_.set_cursor(kPage, uint8_t(y), uint8_t(x));
            console_.put_char(kTextPixel);
            break;
        case DisplayMode::HerculesGraphics: card_.setpixel(x, y, colour); break;
    }
}

void Pixels::line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t colour) {
    draw_line(x1, y1, x2, y2, [&](int16_t x, int16_t y) { plot(x, y, colour); });
}

}  // namespace display
