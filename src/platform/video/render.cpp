// Rendering of text and graphics screens.
#include "platform/video/render.h"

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
                for (int k = 0; k < 8; ++k)
                    img.at(col * 8 + k, row * kTextCellHeight + line) = ((bits >> (7 - k)) & 1) ? fg : bg;
            }
        }
    return img;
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
        case ModeKind::Planar16:
            for (int y = 0; y < mode.height; ++y)
                for (int x = 0; x < mode.width; ++x) {
                    const uint32_t offset = uint32_t(page_offset + y * mode.bytes_per_line + x / 8);
                    img.at(x, y) = vga_color(vga, vga.planar_pixel(offset, 7 - (x & 7)));
                }
            break;
        case ModeKind::Linear256:
            for (int y = 0; y < mode.height; ++y)
                for (int x = 0; x < mode.width; ++x) {
                    const uint32_t offset = uint32_t(page_offset + y * mode.bytes_per_line + x) & 0xFFFF;
                    img.at(x, y) = to_rgb8(vga.dac(vga.plane(int(offset & 3))[offset]));
                }
            break;
        case ModeKind::Cga4:
        case ModeKind::Cga2: {
            const int bits = mode.kind == ModeKind::Cga4 ? 2 : 1;
            // The BIOS's CGA palette 1 (cyan, magenta, white) for 4 colours.
            static constexpr uint8_t kCga4[4] = {0, 3, 5, 7};
            for (int y = 0; y < mode.height; ++y)
                for (int x = 0; x < mode.width; ++x) {
                    const uint16_t offset = uint16_t(0x2000 * (y & 1) + mode.bytes_per_line * (y >> 1) + x * bits / 8);
                    const uint8_t b = memory.read8(mode.segment, offset);
                    const int shift = 8 - bits - (x * bits) % 8;
                    const uint8_t v = uint8_t((b >> shift) & ((1 << bits) - 1));
                    img.at(x, y) = ega16_rgb(bits == 2 ? (v ? uint8_t(kCga4[v] + 8) : 0) : uint8_t(v ? 15 : 0));
                }
            break;
        }
        case ModeKind::Text: break;
    }
    return img;
}

Image render_hercules(const Memory& memory, uint16_t segment) {
    Image img(hgc::kWidth, hgc::kHeight);
    for (int y = 0; y < hgc::kHeight; ++y)
        for (int x = 0; x < hgc::kWidth; ++x)
            img.at(x, y) = Hercules::pixel(memory, segment, x, y) ? kMonoBright : kMonoOff;
    return img;
}

}  // namespace platform::video
