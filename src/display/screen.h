// The screen: the display state, the character sink of standard output,
// and the screen procedures' work (clear, graphics and text modes, the
// cursors, colours, character cells, cursor shape, palette, inserted and
// deleted lines).
//
// A character of standard output goes to the standard output stream while
// the display shows text, and always on the EGA/VGA, whose console output
// places it at the BIOS cursor, in graphics modes as well. On the Hercules
// card in graphics mode it is drawn at the graphics cursor from the 8x8
// font in the BIOS ROM: glyph row r at y - r, each of the cell's 64 pixels
// plotted (foreground 1, background 0). The cursor then moves 8 pixels
// right, and to a new line when the next cell would not fit: x = 0 and
// y - 8, back to the screen height once y falls below 0. So a line holds
// 90 characters and the lines follow each other 8 pixels lower in y.
#pragma once

#include <cstdint>

#include "base/streams.h"
#include "display/display_state.h"
#include "display/hercules_card.h"
#include "display/pixels.h"
#include "io/character_sink.h"
#include "platform/bios/console_ops.h"
#include "platform/bios/video_services.h"
#include "platform/machine.h"

namespace display {

class Screen : public io::CharacterSink {
public:
    Screen(platform::Machine& machine, platform::bios::VideoServices& video,
           platform::bios::ConsoleOps& console, base::OutputStream& standard_output);
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void screenputchar(int8_t c) override;

    // Text mode: the console's clear (spaces in the text attribute, cursor
    // home). Graphics modes: the Hercules page zeroed and the graphics
    // cursor at x = 0, y = the screen height; on the EGA/VGA the picture is
    // blanked as well (colour 0), so a clear always clears what is shown.
    void clearscreen();
    // The adapter's graphics mode: the Hercules card switched (the mode
    // number unused), or BIOS video mode `mode` (its low byte).
    void ginit(uint16_t mode);
    // Text: the Hercules card switched, or BIOS mode 3.
    void textmode();
    // Text mode: the BIOS cursor of page 0 (low bytes); graphics modes: the
    // graphics cursor, the BIOS cursor staying where it is.
    void gotoxy(int16_t x, int16_t y);
    int16_t wherex() const;
    int16_t wherey() const;
    // Foreground and blink from bits 0-3 and 7; background from bits 0-2.
    void textcol(uint16_t colour);
    void textback(uint16_t colour);
    // The cell at the cursor of page 0 (attribute high, character low),
    // read from the screen.
    uint16_t getch();
    // `count` copies of the cell from the cursor on; the cursor stays.
    void setch(uint16_t cell, uint16_t count);
    void setcur(uint16_t start, uint16_t end);
    void setpal(uint16_t red, uint16_t green, uint16_t blue, uint16_t colour_register);
    void insline();
    void delline();

    Pixels& pixels() { return pixels_; }
    HerculesCard& card() { return card_; }
    const DisplayState& state() const { return state_; }

private:
    void draw_character(uint8_t c);
    void advance();
    void new_line();
    void blank_bios_screen();

    platform::Memory& memory_;
    platform::bios::VideoServices& video_;
    platform::bios::ConsoleOps& console_;
    base::OutputStream& standard_output_;
    DisplayState state_;
    HerculesCard card_;
    Pixels pixels_;
};

}  // namespace display
