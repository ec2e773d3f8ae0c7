// The video BIOS.
#include "platform/bios/video_services.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/video/font.h"
#include "platform/video/palette.h"
#include "platform/video/render.h"

namespace platform::bios {

using cpu::AL;
using cpu::AH;
using cpu::BH;
using cpu::BL;
using cpu::CH;
using cpu::CL;
using cpu::DH;
using cpu::DL;
using video::ModeKind;

namespace {
constexpr uint16_t kBlankCell = 0x0720;
constexpr uint16_t kColorCursor = 0x0607;
constexpr uint16_t kMonoCursor = 0x0B0C;
// Bit 3 of the attribute mode control register: set, attribute bit 7 blinks; clear, it brightens
// the background.
constexpr uint8_t kAttrBlinkEnable = 0x08;
}  // namespace

// mode_ is chosen here, but the data area and the registers are filled only when power_on runs
// set_mode.
VideoServices::VideoServices(Memory& memory, video::Adapter adapter, video::Vga* vga, video::Hercules* hercules)
    : memory_(memory), bda_(memory), adapter_(adapter), vga_(vga), hercules_(hercules),
      mode_(video::find_mode(adapter == video::Adapter::Hercules ? 7 : 3)) {}

void VideoServices::power_on() { set_mode(adapter_ == video::Adapter::Hercules ? 7 : 3); }

bool VideoServices::set_mode(uint8_t requested) {
    // Bit 7 asks for screen memory to be kept. It is stored in bit 7 of the video control byte,
    // from which function 0Fh returns it in AL.
    const bool keep = requested & 0x80;
    const video::ModeInfo* info = video::find_mode(requested);
    // Both refusals come before the first write, so a rejected mode leaves the current one whole.
    if (!info) return false;  // a mode this adapter lacks is ignored, as a VGA BIOS does
    if (adapter_ == video::Adapter::Hercules && info->number != 7) return false;
    mode_ = info;
    bda_.set_byte(bda::kVideoMode, info->number);
    bda_.set_word(bda::kColumns, info->columns);
    bda_.set_word(bda::kPageSize, info->page_size);
    bda_.set_word(bda::kPageOffset, 0);
    for (uint8_t p = 0; p < 8; ++p) bda_.set_cursor(p, 0, 0);
    bda_.set_byte(bda::kActivePage, 0);
    bda_.set_word(bda::kCrtcBase, info->mono ? 0x3B4 : 0x3D4);
    bda_.set_byte(bda::kModeControl, text_mode() ? 0x29 : 0x1A);
    bda_.set_byte(bda::kPalette, 0x30);
    bda_.set_byte(bda::kRowsMinusOne, uint8_t(info->rows - 1));
    bda_.set_word(bda::kCharHeight, info->char_height);
    bda_.set_byte(bda::kVideoControl, uint8_t((keep ? 0x80 : 0) | 0x60));
    bda_.set_byte(bda::kVideoSwitches, 0x09);
    bda_.set_byte(bda::kVgaFlags, 0x11);
    if (vga_) {
        const bool linear = info->kind == ModeKind::Linear256;
        vga_->reset_registers(linear);
        vga_->load_default_palette(linear);
        if (text_mode()) vga_->set_attribute(video::attr::kModeControl, info->mono ? 0x0E : kAttrBlinkEnable);
        for (uint8_t i = 0; i < 8; ++i) vga_->set_crtc(0x0C + i, 0);
    }
    const uint16_t shape = text_mode() ? (info->mono ? kMonoCursor : kColorCursor) : 0;
    set_cursor_shape(uint8_t(shape >> 8), uint8_t(shape));
    // Must follow the data area writes above, because the cursor address is worked out from the
    // page, columns and positions stored there.
    set_cursor_registers();
    if (!keep) {
        switch (info->kind) {
            case ModeKind::Text: {
                // 800h words are the 4 KiB of a monochrome text buffer, 4000h words the 32 KiB of
                // the colour one. The largest offset is 7FFEh, so i * 2 does not wrap.
                const uint16_t words = adapter_ == video::Adapter::Hercules ? 0x800 : 0x4000;
                for (uint16_t i = 0; i < words; ++i) memory_.write16(info->segment, uint16_t(i * 2), kBlankCell);
                break;
            }
            case ModeKind::Cga4:
            case ModeKind::Cga2:
                // 16 KiB takes in both banks, the even lines from 0000h and the odd lines from
                // 2000h.
                for (uint32_t i = 0; i < 0x4000; ++i) memory_.write8(info->segment, uint16_t(i), 0);
                break;
            case ModeKind::Planar16:
            case ModeKind::Linear256:
                if (vga_) vga_->clear_planes();
                break;
        }
    }
    return true;
}

// The start line is stored with its upper bits, and text_screen takes bit 5 of it as a hidden
// cursor.
void VideoServices::set_cursor_shape(uint8_t start, uint8_t end) {
    bda_.set_word(bda::kCursorShape, uint16_t(end | (start << 8)));
    if (vga_) {
        vga_->set_crtc(0x0A, start);
        vga_->set_crtc(0x0B, end);
    }
}

// The registers take an address in cells, so the byte offset of the page is halved. With page
// offset 1000h, 80 columns, row 2 and column 5 it is 800h + 165 = 8A5h: 08h goes to register 0Eh
// and A5h to 0Fh.
void VideoServices::set_cursor_registers() {
    if (!vga_) return;
    const uint8_t page = bda_.active_page();
    const uint16_t pos = uint16_t(bda_.page_offset() / 2 + bda_.cursor_row(page) * bda_.columns() +
                                  bda_.cursor_column(page));
    vga_->set_crtc(0x0E, uint8_t(pos >> 8));
    vga_->set_crtc(0x0F, uint8_t(pos));
}

void VideoServices::set_cursor(uint8_t page, uint8_t row, uint8_t column) {
    bda_.set_cursor(page, column, row);
    // The cursor of a hidden page is only remembered in the data area; select_page brings it to
    // the registers when the page is shown.
    if ((page & 7) == bda_.active_page()) set_cursor_registers();
}

void VideoServices::select_page(uint8_t page) {
    if (page >= mode_->pages) return;
    bda_.set_byte(bda::kActivePage, page);
    bda_.set_word(bda::kPageOffset, page_start(page));
    if (vga_) {
        // The start address counts cells in text modes and bytes in graphics modes, hence the
        // halving for text only.
        const uint16_t start = text_mode() ? uint16_t(page_start(page) / 2) : page_start(page);
        vga_->set_crtc(0x0C, uint8_t(start >> 8));
        vga_->set_crtc(0x0D, uint8_t(start));
    }
    // The cursor address includes the page offset, so it has to be set again after the offset has
    // changed.
    set_cursor_registers();
}

// A cell is two bytes, character then attribute: with 80 columns, row 2 column 5 lies (2 * 80 + 5)
// * 2 = 330 bytes into the page. The offset is cut to 16 bits and so wraps within the segment.
uint32_t VideoServices::cell_address(uint8_t page, int row, int column) const {
    return linear(mode_->segment, uint16_t(page_start(page) + (row * bda_.columns() + column) * 2));
}

// Moves a window of the active page up for positive lines and down for negative ones, and fills
// the rows that come free. The right and bottom edges are cut to the screen, and a window that is
// then empty is left alone.
void VideoServices::scroll(int lines, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t fill) {
    const int columns = bda_.columns(), rows = mode_->rows;
    right = uint8_t(std::min<int>(right, columns - 1));
    bottom = uint8_t(std::min<int>(bottom, rows - 1));
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    int n = lines < 0 ? -lines : lines;
    // Zero, or more lines than the window has, clears it: with n equal to the height the move
    // loops below do not run and the blanking covers each row.
    if (n == 0 || n > height) n = height;
    const bool up = lines >= 0;
    const uint8_t page = bda_.active_page();
    if (text_mode()) {
        // Text memory is plain RAM: rows move as blocks.
        uint8_t* ram = memory_.ram();
        const size_t width = size_t(right - left + 1) * 2;
        auto move_row = [&](int from, int to) {
            std::memmove(ram + cell_address(page, to, left), ram + cell_address(page, from, left), width);
        };
        auto blank_row = [&](int r) {
            uint8_t* cell = ram + cell_address(page, r, left);
            for (int c = left; c <= right; ++c, cell += 2) cell[0] = 0x20, cell[1] = fill;
        };
        if (up) {
            // Going up, rows are copied from the top down, so each source is read before it is
            // overwritten. For rows 0 to 24 and n = 1, row 1 goes to 0 and so on to 24 to 23, then
            // row 24 is blanked.
            for (int r = top; r + n <= bottom; ++r) move_row(r + n, r);
            for (int r = bottom - n + 1; r <= bottom; ++r) blank_row(r);
        } else {
            // Going down the order is reversed for the same reason; from the top, the first row
            // would be copied over all the others.
            for (int r = bottom; r - n >= top; --r) move_row(r - n, r);
            for (int r = top; r < top + n; ++r) blank_row(r);
        }
        return;
    }
    // Graphics: the same over pixel lines, a character row being char_height lines.
    const int h = mode_->char_height, x0 = left * 8, x1 = right * 8 + 7;
    const int y0 = top * h, y1 = (bottom + 1) * h - 1, shift = n * h;
    auto move_line = [&](int from, int to) {
        for (int x = x0; x <= x1; ++x)
            write_pixel(uint16_t(x), uint16_t(to), uint8_t(read_pixel(uint16_t(x), uint16_t(from), page) & 0x7F), page);
    };
    auto blank_line = [&](int y) {
        for (int x = x0; x <= x1; ++x) write_pixel(uint16_t(x), uint16_t(y), uint8_t(fill & 0x7F), page);
    };
    // The same copy order as for text rows, so that no line is overwritten before it has been
    // read.
    if (up) {
        for (int y = y0; y + shift <= y1; ++y) move_line(y + shift, y);
        for (int y = y1 - shift + 1; y <= y1; ++y) blank_line(y);
    } else {
        for (int y = y1; y - shift >= y0; --y) move_line(y - shift, y);
        for (int y = y0; y < y0 + shift; ++y) blank_line(y);
    }
}

// Text modes give the attribute in the high byte and the character in the low one. In graphics the
// character is recognised from its pixels and the high byte is 0.
uint16_t VideoServices::read_cell(uint8_t page) {
    const int row = bda_.cursor_row(page), col = bda_.cursor_column(page);
    if (text_mode()) return memory_.read16(cell_address(page, row, col));
    return match_glyph(page, row, col);
}

// Writes from the cursor of the page without moving it. In text modes the run goes on into the
// next rows, in graphics it stops at the end of the row. There the attribute is the drawing colour
// and keep_attribute has no effect.
void VideoServices::write_cells(uint8_t page, uint8_t ch, uint8_t attribute, uint16_t count, bool keep_attribute) {
    const int columns = bda_.columns(), rows = mode_->rows;
    int row = bda_.cursor_row(page), col = bda_.cursor_column(page);
    if (text_mode()) {
        // Cells run on across rows to the end of the page.
        for (int pos = row * columns + col, end = std::min(pos + count, rows * columns); pos < end; ++pos) {
            const uint32_t a = cell_address(page, pos / columns, pos % columns);
            memory_.write8(a, ch);
            if (!keep_attribute) memory_.write8(a + 1, attribute);
        }
        return;
    }
    for (int i = 0; i < count && col + i < columns; ++i) draw_glyph(page, row, col + i, ch, attribute);
}

// Colour bit 7 asks for XOR: only the set pixels of the glyph are written, so drawing it twice
// restores the picture. Without it the clear pixels are written as colour 0. In the 256-colour
// mode bit 7 belongs to the colour, so there is no XOR.
void VideoServices::draw_glyph(uint8_t page, int row, int column, uint8_t ch, uint8_t color) {
    const int h = mode_->char_height;
    const bool xor_mode = (color & 0x80) && mode_->kind != ModeKind::Linear256;
    for (int line = 0; line < h; ++line) {
        const uint8_t bits = video::glyph_row(ch, line, h);
        for (int k = 0; k < 8; ++k) {
            // The leftmost pixel is bit 7 of the glyph row.
            const bool on = (bits >> (7 - k)) & 1;
            const uint16_t x = uint16_t(column * 8 + k), y = uint16_t(row * h + line);
            if (xor_mode) {
                // The colour keeps its bit 7 here, since that is what makes write_pixel XOR as
                // well.
                if (on) write_pixel(x, y, color, page);
            } else {
                write_pixel(x, y, on ? uint8_t(color & (mode_->kind == ModeKind::Linear256 ? 0xFF : 0x7F)) : 0, page);
            }
        }
    }
}

// The reverse of draw_glyph: any pixel that is not 0 counts as set, whatever its colour, and the
// cell is compared with each glyph in turn. When two characters look alike the lower code wins,
// and 0 is returned when none fits. The buffer holds 16 lines, so char_height may not be greater.
uint8_t VideoServices::match_glyph(uint8_t page, int row, int column) {
    const int h = mode_->char_height;
    uint8_t cell[16] = {};
    for (int line = 0; line < h; ++line)
        for (int k = 0; k < 8; ++k)
            if (read_pixel(uint16_t(column * 8 + k), uint16_t(row * h + line), page))
                cell[line] = uint8_t(cell[line] | (0x80 >> k));
    for (int c = 0; c < 256; ++c) {
        bool same = true;
        for (int line = 0; line < h && same; ++line) same = video::glyph_row(uint8_t(c), line, h) == cell[line];
        if (same) return uint8_t(c);
    }
    return 0;
}

// Writes on the active page at its cursor. In text modes only the character byte changes and the
// cell keeps its attribute; the colour counts in graphics modes alone.
void VideoServices::teletype(uint8_t ch, uint8_t color) {
    const uint8_t page = bda_.active_page();
    const int columns = bda_.columns(), rows = mode_->rows;
    int row = bda_.cursor_row(page), col = bda_.cursor_column(page);
    // Kept before the cursor moves, and cut to the screen, because a scroll below reads its fill
    // attribute from this cell.
    const int old_row = std::min(row, rows - 1), old_col = std::min(col, columns - 1);
    switch (ch) {
        case 0x07: return;  // the bell rings nowhere on this screen
        case 0x08:
            // Backspace only moves, it does not erase, and it stops at column 0 without going back
            // a row.
            if (col > 0) --col;
            break;
        case 0x0D: col = 0; break;
        // A line feed keeps the column; the return to column 0 is left to 0Dh.
        case 0x0A: ++row; break;
        default:
            if (text_mode())
                memory_.write8(cell_address(page, row, col), ch);
            else
                draw_glyph(page, row, col, ch, color);
            // The wrap happens at once: after a character in column 79 of 80 the cursor is already
            // at column 0 of the next row, which may scroll the screen.
            if (++col >= columns) col = 0, ++row;
            break;
    }
    // Reached by a line feed or a wrap on the last row: the whole screen moves up by one and the
    // cursor stays on the bottom row. Graphics modes fill with colour 0.
    if (row >= rows) {
        // The new bottom line takes the attribute of the cell the cursor was on.
        const uint8_t fill = text_mode() ? memory_.read8(cell_address(page, old_row, old_col) + 1) : 0;
        scroll(1, 0, 0, uint8_t(rows - 1), uint8_t(columns - 1), fill);
        row = rows - 1;
    }
    set_cursor(page, uint8_t(row), uint8_t(col));
}

// Bit 7 of the colour means XOR with what is there, except in the 256-colour mode, where the byte
// is stored whole.
void VideoServices::write_pixel(uint16_t x, uint16_t y, uint8_t color, uint8_t page) {
    const bool xor_mode = color & 0x80;
    switch (mode_->kind) {
        case ModeKind::Planar16: {
            if (!vga_) return;
            // Eight pixels share a byte, the leftmost in bit 7. On page 0 with 80 bytes a line, x
            // = 10, y = 2 is byte 161 and bit 20h.
            const uint16_t off = uint16_t(page_start(page) + y * mode_->bytes_per_line + x / 8);
            const uint8_t bit = uint8_t(0x80 >> (x & 7));
            for (int p = 0; p < 4; ++p) {
                uint8_t& b = vga_->plane(p)[off];
                // Each plane holds one bit of the colour. Colour 5 sets the pixel in planes 0 and
                // 2 and clears it in 1 and 3; with XOR it flips planes 0 and 2 and leaves the
                // others.
                const bool on = (color >> p) & 1;
                if (xor_mode)
                    b = uint8_t(b ^ (on ? bit : 0));
                else
                    b = uint8_t(on ? (b | bit) : (b & ~bit));
            }
            break;
        }
        case ModeKind::Linear256: {
            if (!vga_) return;
            // The low two bits of the offset pick the plane, and the byte sits there at the full
            // offset: offset 5 is byte 5 of plane 1. read_pixel relies on the same layout.
            const uint16_t off = uint16_t(y * mode_->bytes_per_line + x);
            vga_->plane(off & 3)[off] = color;
            break;
        }
        case ModeKind::Cga4:
        case ModeKind::Cga2: {
            const int bits = mode_->kind == ModeKind::Cga4 ? 2 : 1;
            // Odd lines lie 2000h above the even ones. At two bits a pixel and 80 bytes a line, x
            // = 5, y = 3 is offset 2000h + 80 + 1 = 2051h, with shift 8 - 2 - 2 = 4 and mask 30h.
            const uint16_t off = uint16_t(0x2000 * (y & 1) + mode_->bytes_per_line * (y >> 1) + x * bits / 8);
            const int shift = 8 - bits - (x * bits) % 8;
            const uint8_t mask = uint8_t(((1 << bits) - 1) << shift);
            const uint8_t v = uint8_t(((color & ((1 << bits) - 1)) << shift) & mask);
            uint8_t b = memory_.read8(mode_->segment, off);
            // The other pixels of the byte are kept: XOR touches only the bits set in v, and a
            // plain write clears the masked bits first.
            b = xor_mode ? uint8_t(b ^ v) : uint8_t((b & ~mask) | v);
            memory_.write8(mode_->segment, off, b);
            break;
        }
        case ModeKind::Text: break;
    }
}

uint8_t VideoServices::read_pixel(uint16_t x, uint16_t y, uint8_t page) {
    switch (mode_->kind) {
        case ModeKind::Planar16:
            if (!vga_) return 0;
            // The last argument is a bit number, 7 for the leftmost pixel of the byte, matching
            // the mask in write_pixel.
            return vga_->planar_pixel(uint16_t(page_start(page) + y * mode_->bytes_per_line + x / 8), 7 - (x & 7));
        case ModeKind::Linear256: {
            if (!vga_) return 0;
            const uint16_t off = uint16_t(y * mode_->bytes_per_line + x);
            return vga_->plane(off & 3)[off];
        }
        case ModeKind::Cga4:
        case ModeKind::Cga2: {
            const int bits = mode_->kind == ModeKind::Cga4 ? 2 : 1;
            const uint16_t off = uint16_t(0x2000 * (y & 1) + mode_->bytes_per_line * (y >> 1) + x * bits / 8);
            // The same shift as in write_pixel; the two must agree or colours read back wrong.
            const int shift = 8 - bits - (x * bits) % 8;
            return uint8_t((memory_.read8(mode_->segment, off) >> shift) & ((1 << bits) - 1));
        }
        case ModeKind::Text: return 0;
    }
    return 0;
}

// Higher indices are ignored, so this call cannot change the attribute registers that follow the
// palette, such as mode control.
void VideoServices::set_palette_register(uint8_t index, uint8_t value) {
    if (vga_ && index < video::attr::kPaletteCount) vga_->set_attribute(index, value);
}

// The index is cut to 8 bits, so a block that runs past register 255 goes on at 0.
void VideoServices::set_color_register(uint16_t index, uint8_t red, uint8_t green, uint8_t blue) {
    if (vga_) vga_->set_dac(uint8_t(index), {red, green, blue});
}

void VideoServices::palette_functions(cpu::Cpu& cpu) {
    if (!vga_) return;
    const uint8_t bl = cpu.get(BL), bh = cpu.get(BH);
    switch (cpu.al()) {
        case 0x00: set_palette_register(bl, bh); break;
        case 0x01: vga_->set_attribute(video::attr::kOverscan, bh); break;
        case 0x02:  // 16 palette registers and the overscan from ES:DX
            for (uint8_t i = 0; i < 17; ++i)
                vga_->set_attribute(i == 16 ? video::attr::kOverscan : i,
                                    memory_.read8(cpu.es(), uint16_t(cpu.dx() + i)));
            break;
        case 0x03: {  // BL 0: bit 7 brightens the background, 1: it blinks
            // Read, changed and written back, so that the other mode control bits survive.
            uint8_t mc = vga_->attribute(video::attr::kModeControl);
            mc = bl ? uint8_t(mc | kAttrBlinkEnable) : uint8_t(mc & ~kAttrBlinkEnable);
            vga_->set_attribute(video::attr::kModeControl, mc);
            break;
        }
        // Only five bits of BL count, so 20h reads register 0.
        case 0x07: cpu.set(BH, vga_->attribute(uint8_t(bl & 0x1F))); break;
        case 0x08: cpu.set(BH, vga_->attribute(video::attr::kOverscan)); break;
        case 0x09:
            // The same 17-byte layout as function 02h reads, so a saved table can be loaded again.
            for (uint8_t i = 0; i < 17; ++i)
                memory_.write8(cpu.es(), uint16_t(cpu.dx() + i),
                               vga_->attribute(i == 16 ? video::attr::kOverscan : i));
            break;
        case 0x10: set_color_register(cpu.bx(), cpu.get(DH), cpu.get(CH), cpu.get(CL)); break;
        case 0x12:  // CX registers from BX, three bytes each at ES:DX
            for (uint16_t i = 0; i < cpu.cx(); ++i) {
                // Three bytes a register: the third one, i = 2, starts at DX + 6. Offsets wrap
                // within the segment.
                const uint16_t at = uint16_t(cpu.dx() + 3 * i);
                set_color_register(uint16_t(cpu.bx() + i), memory_.read8(cpu.es(), at),
                                   memory_.read8(cpu.es(), uint16_t(at + 1)), memory_.read8(cpu.es(), uint16_t(at + 2)));
            }
            break;
        case 0x15: {
            const video::Rgb6 c = vga_->dac(uint8_t(cpu.bx()));
            cpu.set(DH, c.r), cpu.set(CH, c.g), cpu.set(CL, c.b);
            break;
        }
        case 0x17:
            for (uint16_t i = 0; i < cpu.cx(); ++i) {
                const video::Rgb6 c = vga_->dac(uint8_t(cpu.bx() + i));
                const uint16_t at = uint16_t(cpu.dx() + 3 * i);
                memory_.write8(cpu.es(), at, c.r);
                memory_.write8(cpu.es(), uint16_t(at + 1), c.g);
                memory_.write8(cpu.es(), uint16_t(at + 2), c.b);
            }
            break;
        default: break;
    }
}

bool VideoServices::interrupt(cpu::Cpu& cpu) {
    const uint8_t al = cpu.al(), bh = cpu.get(BH);
    switch (cpu.ah()) {
        case 0x00: set_mode(al); return true;
        case 0x01: set_cursor_shape(cpu.get(CH), cpu.get(CL)); return true;
        case 0x02: set_cursor(bh, cpu.get(DH), cpu.get(DL)); return true;
        case 0x03: {
            // The stored word already has the layout CX needs, start line in CH and end line in
            // CL.
            const uint16_t shape = bda_.word(bda::kCursorShape);
            cpu.set(cpu::CX, shape);
            cpu.set(DH, bda_.cursor_row(bh));
            cpu.set(DL, bda_.cursor_column(bh));
            return false;
        }
        case 0x05: select_page(al); return true;
        case 0x06:
        case 0x07: {
            // Function 07h scrolls down, which scroll takes as a negative count. AL 0 clears the
            // window for both functions.
            const int lines = cpu.ah() == 0x06 ? al : -int(al);
            scroll(al == 0 ? 0 : lines, cpu.get(CH), cpu.get(CL), cpu.get(DH), cpu.get(DL), bh);
            return true;
        }
        case 0x08: cpu.set(cpu::AX, read_cell(bh)); return false;
        case 0x09: write_cells(bh, al, cpu.get(BL), cpu.cx(), false); return true;
        case 0x0A: write_cells(bh, al, cpu.get(BL), cpu.cx(), true); return true;
        case 0x0C: write_pixel(cpu.cx(), cpu.dx(), al, bh); return true;
        case 0x0D: cpu.set(AL, read_pixel(cpu.cx(), cpu.dx(), bh)); return false;
        case 0x0E: teletype(al, cpu.get(BL)); return false;
        case 0x0F:
            // Bit 7 repeats whether the last mode set kept the memory.
            cpu.set(AL, uint8_t(bda_.video_mode() | (bda_.byte(bda::kVideoControl) & 0x80)));
            cpu.set(AH, uint8_t(bda_.columns()));
            cpu.set(BH, bda_.active_page());
            return false;
        case 0x10:
            palette_functions(cpu);
            // True for the palette calls that write, 00h to 03h, 10h and 12h; those that read give
            // false.
            return al <= 0x03 || al == 0x10 || al == 0x12;
        case 0x11:
            if (al == 0x30) {  // font information: the 8x8 font in ROM
                cpu.set(cpu::ES, 0xF000);
                cpu.set(cpu::BP, 0xFA6E);
                cpu.set(cpu::CX, bda_.word(bda::kCharHeight));
                cpu.set(DL, bda_.byte(bda::kRowsMinusOne));
            }
            return false;
        case 0x12:
            if (cpu.get(BL) == 0x10 && adapter_ == video::Adapter::Vga) {  // EGA information
                cpu.set(BH, mode_->mono ? 1 : 0);
                cpu.set(BL, 3);  // 256 KiB
                cpu.set(CH, 0);
                cpu.set(CL, bda_.byte(bda::kVideoSwitches));
            }
            return false;
        case 0x13: write_string(cpu); return true;
        case 0x1A:
            if (al == 0x00 && adapter_ == video::Adapter::Vga) {  // display combination: VGA, colour or mono
                // AL 1Ah is the sign that the function exists, and programs look for it to detect
                // a VGA. On other adapters the registers stay as they were.
                cpu.set(AL, 0x1A);
                cpu.set(BL, mode_->mono ? 0x07 : 0x08);
                cpu.set(BH, 0);
            }
            return false;
        default: return false;
    }
}

void VideoServices::write_string(cpu::Cpu& cpu) {
    // AL bit 0: the cursor moves on; bit 1: the string alternates
    // characters and attributes (else BL is the attribute of all).
    const uint8_t flags = cpu.al(), page = cpu.get(BH);
    // Saved because the loop moves this cursor for each character, and it must be put back when
    // bit 0 is clear.
    const uint8_t save_row = bda_.cursor_row(page), save_col = bda_.cursor_column(page);
    const int columns = bda_.columns(), rows = mode_->rows;
    int row = cpu.get(DH), col = cpu.get(DL);
    uint16_t at = cpu.bp();
    for (uint16_t i = 0; i < cpu.cx(); ++i) {
        // CX counts characters, not bytes: with bit 1 set, CX = 3 takes six bytes from ES:BP.
        const uint8_t ch = memory_.read8(cpu.es(), at++);
        uint8_t attribute = cpu.get(BL);
        if (flags & 2) attribute = memory_.read8(cpu.es(), at++);
        if (ch == 0x07 || ch == 0x08 || ch == 0x0A || ch == 0x0D) {
            // Controls act as in teletype output, at the string's position.
            set_cursor(page, uint8_t(row), uint8_t(col));
            // teletype works on the active page, so the string's page takes that place for the one
            // call and the real one is put back after it.
            const uint8_t active = bda_.active_page();
            bda_.set_byte(bda::kActivePage, page);
            teletype(ch, attribute);
            bda_.set_byte(bda::kActivePage, active);
            // teletype leaves its result only in the cursor of the page, so the position is read
            // back from there.
            row = bda_.cursor_row(page), col = bda_.cursor_column(page);
            continue;
        }
        // write_cells writes at the cursor, so the cursor has to be set first.
        set_cursor(page, uint8_t(row), uint8_t(col));
        write_cells(page, ch, attribute, 1, false);
        if (++col >= columns) {
            col = 0;
            if (++row >= rows) {
                scroll(1, 0, 0, uint8_t(rows - 1), uint8_t(columns - 1), text_mode() ? attribute : 0);
                row = rows - 1;
            }
        }
    }
    // The loop sets the cursor before each character, so it still has to be moved past the last
    // one here.
    if (flags & 1)
        set_cursor(page, uint8_t(row), uint8_t(col));
    else
        set_cursor(page, save_row, save_col);
}

video::TextScreen VideoServices::text_screen() const {
    video::TextScreen s;
    const uint8_t page = bda_.active_page();
    s.columns = bda_.columns();
    // view also comes here in a graphics mode when there is no VGA; the grid then has 25 rows.
    s.rows = text_mode() ? mode_->rows : 25;
    s.mono = mode_->mono;
    s.cells.resize(size_t(s.columns * s.rows));
    const uint8_t* cells = memory_.ram() + cell_address(page, 0, 0);
    for (size_t i = 0; i < s.cells.size(); ++i) s.cells[i] = uint16_t(cells[2 * i] | (cells[2 * i + 1] << 8));
    s.cursor_row = bda_.cursor_row(page);
    s.cursor_column = bda_.cursor_column(page);
    const uint16_t shape = bda_.word(bda::kCursorShape);
    const uint8_t start = uint8_t(shape >> 8), end = uint8_t(shape);
    // Hidden when bit 5 of the start line is set, when the start lies below the end, or when the
    // position is off the grid. Shape 0607h shows, as 6 <= 7; 2000h does not.
    s.cursor_visible = !(start & 0x20) && (start & 0x1F) <= (end & 0x1F) && s.cursor_row < s.rows &&
                       s.cursor_column < s.columns;
    s.cursor_start = start, s.cursor_end = end;
    if (vga_) {
        s.blink = vga_->attribute(video::attr::kModeControl) & kAttrBlinkEnable;
        for (uint8_t i = 0; i < 16; ++i) s.colors[i] = video::vga_color(*vga_, i);
    } else {
        // Without a Hercules card to ask, blinking is taken as on.
        s.blink = !hercules_ || (hercules_->mode_control() & video::hgc::kModeBlink);
        for (uint8_t i = 0; i < 16; ++i) s.colors[i] = video::ega16_rgb(i);
    }
    return s;
}

video::ScreenView VideoServices::view(bool with_picture) const {
    video::ScreenView v;
    // Tested before the mode, because set_mode accepts only mode 7 on this adapter: mode_ does not
    // tell when the card shows graphics, the card itself does.
    if (adapter_ == video::Adapter::Hercules && hercules_ && hercules_->graphics_shown()) {
        v.graphics = true;
        if (with_picture) v.picture = video::render_hercules(memory_, hercules_->shown_segment());
        v.description = "Hercules graphics page 720x348";
        return v;
    }
    if (text_mode() || !vga_) {
        v.text = text_screen();
        return v;
    }
    v.graphics = true;
    // Without with_picture the rendering is skipped, but the description is still filled in.
    if (with_picture) v.picture = video::render_graphics(memory_, *vga_, *mode_, bda_.page_offset());
    char text[80];
    const unsigned colors = mode_->kind == ModeKind::Linear256 ? 256 : mode_->kind == ModeKind::Cga4 ? 4
                            : mode_->kind == ModeKind::Cga2 ? 2 : 16;
    // Mode 13h gives "graphics mode 13h 320x200 256 colours".
    std::snprintf(text, sizeof text, "graphics mode %02Xh %dx%d %u colours", mode_->number, mode_->width,
                  mode_->height, colors);
    v.description = text;
    return v;
}

// The result has two bytes a cell, 4000 for 80 by 25. A graphics mode gives the size of its text
// grid filled with zeros, so callers get a buffer that matches the grid in either case.
void VideoServices::copy_text_page(std::vector<uint8_t>& out) const {
    const size_t n = size_t(bda_.columns()) * mode_->rows * 2;
    out.resize(n);
    if (!text_mode()) {
        std::fill(out.begin(), out.end(), 0);
        return;
    }
    std::memcpy(out.data(), memory_.ram() + cell_address(bda_.active_page(), 0, 0), n);
}

}  // namespace platform::bios
