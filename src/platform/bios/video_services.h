// The video BIOS (INT 10h) over the display adapter: mode set, cursor,
// character cells, scrolling, teletype, pixels and colour registers, each as
// a VGA BIOS does it, with the data area kept up to date. The same services
// are C++ calls for the console operations and the display code.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bios/data_area.h"
#include "platform/cpu/cpu.h"
#include "platform/memory.h"
#include "platform/video/adapter.h"
#include "platform/video/hercules.h"
#include "platform/video/modes.h"
#include "platform/video/screen.h"
#include "platform/video/vga.h"

namespace platform::bios {

class VideoServices {
public:
    VideoServices(Memory& memory, video::Adapter adapter, video::Vga* vga, video::Hercules* hercules);

    // Sets the start-up state: mode 3 (EGA/VGA) or 7 (Hercules), cleared.
    void power_on();

    // INT 10h with the registers of `cpu`. Returns false for a query that
    // leaves the screen as it was (so the front end need not show it).
    bool interrupt(cpu::Cpu& cpu);

    // Services (page numbers are display pages; rows and columns count from 0).
    bool set_mode(uint8_t mode_and_keep_flag);
    void set_cursor_shape(uint8_t start, uint8_t end);
    void set_cursor(uint8_t page, uint8_t row, uint8_t column);
    void select_page(uint8_t page);
    // Scrolls the window up (lines > 0) or down (lines < 0); 0 clears it.
    void scroll(int lines, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t fill_attribute);
    uint16_t read_cell(uint8_t page);  // at the page's cursor: attribute high, character low
    void write_cells(uint8_t page, uint8_t ch, uint8_t attribute, uint16_t count, bool keep_attribute);
    void teletype(uint8_t ch, uint8_t color);
    void write_pixel(uint16_t x, uint16_t y, uint8_t color, uint8_t page = 0);
    uint8_t read_pixel(uint16_t x, uint16_t y, uint8_t page = 0);
    void set_palette_register(uint8_t index, uint8_t value);
    void set_color_register(uint16_t index, uint8_t red, uint8_t green, uint8_t blue);

    DataArea& data() { return bda_; }
    const video::ModeInfo& mode() const { return *mode_; }
    video::Adapter adapter() const { return adapter_; }

    // Text cells of the active page, as the text screen shows them.
    video::TextScreen text_screen() const;
    // The whole display: text grid, or the graphics picture (rendered
    // only when `with_picture`; the description is always there).
    video::ScreenView view(bool with_picture = true) const;

    // Byte address of a text cell of a page.
    uint32_t cell_address(uint8_t page, int row, int column) const;
    // The text memory of the active page, for change detection.
    void copy_text_page(std::vector<uint8_t>& out) const;

private:
    uint16_t page_start(uint8_t page) const { return uint16_t((page & 7) * mode_->page_size); }
    bool text_mode() const { return mode_->kind == video::ModeKind::Text; }
    void draw_glyph(uint8_t page, int row, int column, uint8_t ch, uint8_t color);
    uint8_t match_glyph(uint8_t page, int row, int column);
    void set_cursor_registers();
    void palette_functions(cpu::Cpu& cpu);
    void write_string(cpu::Cpu& cpu);  // function 13h

    Memory& memory_;
    DataArea bda_;
    video::Adapter adapter_;
    video::Vga* vga_;
    video::Hercules* hercules_;
    const video::ModeInfo* mode_;
};

}  // namespace platform::bios
