// Rendering of text and graphics screens. The graphics renderers look every
// colour up once per picture and then work a display byte at a time: the
// front ends render the screen up to every 15 ms while a program draws, so
// this is on the path whose cost the display benchmark measures.
#include "platform/video/render.h"

#include <algorithm>
#include <array>

#include "platform/video/font.h"
#include "platform/video/hercules.h"

namespace platform::video {
namespace {

constexpr Rgb8 kMonoOff{0, 0, 0}, kMonoNormal{170, 170, 170}, kMonoBright{255, 255, 255};

// Foreground and background of a cell's attribute.
void cell_colors(const TextScreen& s, uint8_t attribute, Rgb8& fg, Rgb8& bg, bool& underline) {
    underline = false;
    if (s.mono) {
        const uint8_t f = attribute & 0x07, b = (attribute >> 4) & 0x07;
        const Rgb8 on = (attribute & 0x08) ? kMonoBright : kMonoNormal;
        if (b == 7 && f == 0) {  // reverse video
            fg = kMonoOff, bg = kMonoNormal;
        } else if (f == 0) {     // invisible
            fg = bg = kMonoOff;
        } else {
            fg = on, bg = kMonoOff;
            underline = f == 1;
        }
        return;
    }
    fg = s.colors[attribute & 0x0F];
    bg = s.colors[(attribute >> 4) & (s.blink ? 0x07 : 0x0F)];
}

// A byte's 8 bits spread over the 8 bytes of a word, the leftmost pixel
// (bit 7) in the lowest byte: the four planes' spread bytes, shifted by
// their plane numbers and combined, give 8 pixel values at once.
constexpr std::array<uint64_t, 256> kSpread = [] {
    std::array<uint64_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < 8; ++k) t[size_t(b)] |= uint64_t((b >> (7 - k)) & 1) << (8 * k);
    return t;
}();

}  // namespace

Image render_text(const TextScreen& s) {
    Image img(s.columns * 8, s.rows * kTextCellHeight);
    for (int row = 0; row < s.rows; ++row)
        for (int col = 0; col < s.columns; ++col) {
            const uint16_t cell = s.cell(col, row);
            Rgb8 fg, bg;
            bool underline;
            cell_colors(s, uint8_t(cell >> 8), fg, bg, underline);
            for (int line = 0; line < kTextCellHeight; ++line) {
                uint8_t bits = glyph_row(uint8_t(cell), line, kTextCellHeight);
                if (underline && line == kTextCellHeight - 1) bits = 0xFF;
                Rgb8* out = img.row(row * kTextCellHeight + line) + col * 8;
                for (int k = 0; k < 8; ++k) out[k] = ((bits >> (7 - k)) & 1) ? fg : bg;
            }
        }
    return img;
}

void draw_text_cursor(Image& img, const TextScreen& s) {
    if (!s.cursor_visible || s.cursor_column >= s.columns || s.cursor_row >= s.rows) return;
    if (img.width < s.columns * 8 || img.height < s.rows * kTextCellHeight) return;
    // Shapes with an end line below 8 count in the 8 lines of a CGA cell;
    // others in the adapter's own cell (14 lines mono, 16 colour).
    const int scale_from = s.cursor_end < 8 ? 8 : (s.mono ? 14 : 16);
    const int first = std::min(kTextCellHeight - 1, (s.cursor_start & 0x1F) * kTextCellHeight / scale_from);
    const int last = std::min(kTextCellHeight - 1, ((s.cursor_end & 0x1F) + 1) * kTextCellHeight / scale_from - 1);
    Rgb8 fg, bg;
    bool underline;
    cell_colors(s, uint8_t(s.cell(s.cursor_column, s.cursor_row) >> 8), fg, bg, underline);
    for (int line = first; line <= last; ++line) {
        Rgb8* out = img.row(s.cursor_row * kTextCellHeight + line) + s.cursor_column * 8;
        std::fill(out, out + 8, fg);
    }
}

Rgb8 vga_color(const Vga& vga, uint8_t pixel) {
    uint8_t p = vga.attribute(uint8_t(pixel & vga.attribute(attr::kColorPlaneEnable) & 0x0F));
    const uint8_t select = vga.attribute(attr::kColorSelect);
    uint8_t index;
    if (vga.attribute(attr::kModeControl) & 0x80)
        index = uint8_t((p & 0x0F) | ((select & 0x03) << 4) | ((select & 0x0C) << 4));
    else
        index = uint8_t((p & 0x3F) | ((select & 0x0C) << 4));
    return to_rgb8(vga.dac(index));
}

Image render_graphics(const Memory& memory, const Vga& vga, const ModeInfo& mode, uint16_t page_offset) {
    Image img(mode.width, mode.height);
    switch (mode.kind) {
        case ModeKind::Planar16: {
            Rgb8 colors[16];
            for (uint8_t i = 0; i < 16; ++i) colors[i] = vga_color(vga, i);
            const uint8_t* planes[4] = {vga.plane(0), vga.plane(1), vga.plane(2), vga.plane(3)};
            for (int y = 0; y < mode.height; ++y) {
                Rgb8* out = img.row(y);
                const uint32_t line = uint32_t(page_offset + y * mode.bytes_per_line);
                for (int x = 0; x < mode.width; x += 8) {
                    const uint32_t at = (line + uint32_t(x / 8)) & (kPlaneSize - 1);
                    const uint64_t values = kSpread[planes[0][at]] | kSpread[planes[1][at]] << 1 |
                                            kSpread[planes[2][at]] << 2 | kSpread[planes[3][at]] << 3;
                    for (int k = 0; k < 8; ++k) out[x + k] = colors[(values >> (8 * k)) & 0x0F];
                }
            }
            break;
        }
        case ModeKind::Linear256: {
            Rgb8 colors[256];
            for (int i = 0; i < 256; ++i) colors[i] = to_rgb8(vga.dac(uint8_t(i)));
            for (int y = 0; y < mode.height; ++y) {
                Rgb8* out = img.row(y);
                for (int x = 0; x < mode.width; ++x) {
                    const uint32_t offset = uint32_t(page_offset + y * mode.bytes_per_line + x) & 0xFFFF;
                    out[x] = colors[vga.plane(int(offset & 3))[offset]];
                }
            }
            break;
        }
        case ModeKind::Cga4:
        case ModeKind::Cga2: {
            const int bits = mode.kind == ModeKind::Cga4 ? 2 : 1;
            // The BIOS's CGA palette 1 (cyan, magenta, white) for 4 colours.
            static constexpr uint8_t kCga4[4] = {0, 3, 5, 7};
            Rgb8 colors[4];
            for (uint8_t v = 0; v < 4; ++v)
                colors[v] = ega16_rgb(bits == 2 ? (v ? uint8_t(kCga4[v] + 8) : 0) : uint8_t(v ? 15 : 0));
            const int per_byte = 8 / bits;
            for (int y = 0; y < mode.height; ++y) {
                Rgb8* out = img.row(y);
                const uint16_t line = uint16_t(0x2000 * (y & 1) + mode.bytes_per_line * (y >> 1));
                for (int x = 0; x < mode.width; x += per_byte) {
                    const uint8_t b = memory.read8(mode.segment, uint16_t(line + x / per_byte));
                    for (int k = 0; k < per_byte; ++k)
                        out[x + k] = colors[(b >> (8 - bits - k * bits)) & ((1 << bits) - 1)];
                }
            }
            break;
        }
        case ModeKind::Text: break;
    }
    return img;
}

Image render_hercules(const Memory& memory, uint16_t segment) {
    Image img(hgc::kWidth, hgc::kHeight);
    for (int y = 0; y < hgc::kHeight; ++y) {
        Rgb8* out = img.row(y);
        for (int x = 0; x < hgc::kWidth; x += 8) {
            const uint8_t b = memory.read8(segment, hgc::pixel_offset(x, y));
            for (int k = 0; k < 8; ++k) out[x + k] = ((b >> (7 - k)) & 1) ? kMonoBright : kMonoOff;
        }
    }
    return img;
}

}  // namespace platform::video
