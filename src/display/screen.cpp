// The screen procedures' work and the character sink.
#include "display/screen.h"

#include "platform/bios/bios.h"

namespace display {

namespace {
// Keeps the display state and routes each screen operation by it. In text mode the work goes to
// the BIOS services and the console; in graphics mode the cursor lives in state_, and on the
// Hercules card characters are plotted pixel by pixel. ginit and textmode switch the hardware and
// then record the mode, which the other methods test to choose their path.
constexpr uint8_t kPage = 0;
constexpr uint8_t kTextModeNumber = 3;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kFirstPrintable = 0x20;
constexpr int16_t kCell = 8;  // the font's cells are 8 by 8 pixels
constexpr uint8_t kBackground = 0;

// Text attribute bits: 0-3 foreground, 4-6 background, 7 blink.
constexpr uint8_t kForegroundAndBlink = 0x8F;
constexpr uint8_t kBackgroundBits = 0x70;
}  // namespace

Screen::Screen(platform::Machine& machine, platform::bios::VideoServices& video,
               platform::bios::ConsoleOps& console, base::OutputStream& standard_output)
    : memory_(machine.memory()), video_(video), console_(console), standard_output_(standard_output),
      card_(machine), pixels_(state_, video, console, card_) {
    // Every adapter other than Hercules is treated as EGA/VGA.
    state_.adapter = video.adapter() == platform::video::Adapter::Hercules ? DisplayAdapter::Hercules
                                                                            : DisplayAdapter::EgaVga;
}

void Screen::screenputchar(int8_t c) {
    if (state_.mode == DisplayMode::Text || state_.adapter == DisplayAdapter::EgaVga) {
        standard_output_.put(char(c));
        return;
    }
    if (uint8_t(c) == kLineFeed) {
        new_line();
        return;
    }
    // Control characters and the codes 80h-FFh (negative) take a cell
    // without being drawn.
    if (c >= int8_t(kFirstPrintable)) draw_character(uint8_t(c));
    advance();
}

void Screen::draw_character(uint8_t c) {
    using platform::bios::kBiosSegment;
    using platform::bios::kFontOffset;
    for (int16_t r = 0; r < kCell; ++r) {
        // A glyph is 8 consecutive bytes, so character 65 occupies font bytes 520 to 527. The
        // caller passes only 20h to 7Fh, which keeps the offset below 1024.
        const uint8_t bits = memory_.read8(kBiosSegment, uint16_t(kFontOffset + kCell * c + r));
        for (int16_t k = 0; k < kCell; ++k)
            pixels_.plot(int16_t(state_.x + k), int16_t(state_.y - r), (bits >> (7 - k)) & 1);
    }
}

void Screen::advance() {
    state_.x = int16_t(state_.x + kCell);
    // The test looks ahead to the next cell. At width 720, moving to x = 712 still leaves room for
    // one cell; moving to 720 starts a new line at once.
    if (state_.x + kCell > state_.size().width) new_line();
}

void Screen::new_line() {
    state_.y = int16_t(state_.y - kCell);
    // A y of 4 becomes -4 and restarts at the screen height. Nothing is scrolled or erased, so new
    // lines are drawn over the old picture.
    if (state_.y < 0) state_.y = state_.size().height;
    state_.x = 0;
}

void Screen::clearscreen() {
    if (state_.mode == DisplayMode::Text) {
        console_.clear();
        return;
    }
    card_.clear_page();
    if (state_.adapter == DisplayAdapter::EgaVga) blank_bios_screen();
    state_.x = 0;
    // Text runs towards smaller y, so the screen height is where the first line belongs.
    state_.y = state_.size().height;
}

void Screen::blank_bios_screen() {
    // The BIOS's clear of the whole screen: colour 0 in graphics modes; in
    // a text mode chosen through `_ginit`, spaces in the text attribute.
    const platform::video::ModeInfo& mode = video_.mode();
    const bool text = mode.kind == platform::video::ModeKind::Text;
    // A line count of 0 makes the BIOS scroll blank the window. The corners are inclusive, hence
    // the minus 1: 25 rows of 80 columns end at row 24, column 79.
    video_.scroll(0, 0, 0, uint8_t(mode.rows - 1), uint8_t(mode.columns - 1),
                  text ? console_.attribute() : kBackground);
}

void Screen::ginit(uint16_t mode) {
    if (state_.adapter == DisplayAdapter::Hercules)
        card_.hgcgraphics();
    else
        video_.set_mode(uint8_t(mode));
    state_.mode = state_.graphics_mode();
}

void Screen::textmode() {
    if (state_.adapter == DisplayAdapter::Hercules)
        card_.hgctext();
    else
        ginit(kTextModeNumber);
    // Must follow the switch: ginit has just recorded a graphics mode, which would otherwise
    // remain in force on the EGA/VGA.
    state_.mode = DisplayMode::Text;
}

void Screen::gotoxy(int16_t x, int16_t y) {
    if (state_.mode == DisplayMode::Text) {
        video_.set_cursor(kPage, uint8_t(y), uint8_t(x));
        return;
    }
    state_.x = x;
    state_.y = y;
}

int16_t Screen::wherex() const {
    if (state_.mode == DisplayMode::Text) return video_.data().cursor_column(kPage);
    return state_.x;
}

int16_t Screen::wherey() const {
    if (state_.mode == DisplayMode::Text) return video_.data().cursor_row(kPage);
    return state_.y;
}

void Screen::textcol(uint16_t c) {
    // Attribute 1Fh with c = 4 becomes 14h: the background stays, and blink is taken from c, so a
    // plain colour number turns it off.
    console_.set_attribute(uint8_t((console_.attribute() & kBackgroundBits) | (c & kForegroundAndBlink)));
}

void Screen::textback(uint16_t c) {
    // Bit 3 of the colour is masked away and cannot reach the blink bit: c = 9 gives 90h, cut to
    // 10h, and attribute 07h becomes 17h.
    console_.set_attribute(
        uint8_t((console_.attribute() & kForegroundAndBlink) | ((c * 16) & kBackgroundBits)));
}

uint16_t Screen::getch() { return video_.read_cell(kPage); }

void Screen::setch(uint16_t cell, uint16_t count) {
    // Cell 1F41h is split into character 41h and attribute 1Fh.
    video_.write_cells(kPage, uint8_t(cell), uint8_t(cell >> 8), count, false);
}

void Screen::setcur(uint16_t start, uint16_t end) { video_.set_cursor_shape(uint8_t(start), uint8_t(end)); }

void Screen::setpal(uint16_t red, uint16_t green, uint16_t blue, uint16_t colour_register) {
    video_.set_color_register(colour_register, uint8_t(red), uint8_t(green), uint8_t(blue));
}

void Screen::insline() { console_.insert_line(); }

void Screen::delline() { console_.delete_line(); }

}  // namespace display
