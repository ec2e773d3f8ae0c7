// Glyphs of the whole code page, from the 8x8 font and from line drawing.
#include "platform/video/font.h"

namespace platform::video {
namespace {

// Box drawing B3h-DAh: the strokes up, down, left and right of the centre,
// 0 none, 1 single, 2 double.
constexpr char kBoxStrokes[][5] = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020",  // B3-BC
    "2010", "1020", "0110", "1001", "1011", "0111", "1101", "0011", "1111", "1102",  // BD-C6
    "2201", "2002", "0202", "2022", "0222", "2202", "0022", "2222", "1022", "2011",  // C7-D0
    "0122", "0211", "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // D1-DA
};

// Base letters of the accented letters 80h-A5h (0: no glyph).
constexpr char kBaseLetters[] = "CueaaaaceeeiiiAAEaAooouuyOUcLY\0\0aiounN";

bool is_box(uint8_t c) { return c >= 0xB3 && c <= 0xDA; }
bool is_block(uint8_t c) { return (c >= 0xB0 && c <= 0xB2) || (c >= 0xDB && c <= 0xDF); }

// A row of a box drawing glyph in a cell of `height` lines. Single strokes
// are one pixel wide through column 3 and line `mid`. A double stroke is a
// three-pixel-wide stroke with its centre line taken out again, which joins
// double corners and crossings the way the two lines run.
uint8_t box_row(uint8_t c, int line, int height) {
    const char* s = kBoxStrokes[c - 0xB3];
    const int up = s[0] - '0', down = s[1] - '0', left = s[2] - '0', right = s[3] - '0';
    const int mid = height / 2 - 1;
    const bool vertical_single = up == 1 || down == 1, horizontal_single = left == 1 || right == 1;
    auto columns = [](int from, int to) { return uint8_t((0xFF >> from) & (0xFF << (7 - to))); };
    uint8_t strokes = 0, centre = 0;
    // Up and down.
    for (int dir = 0; dir < 2; ++dir) {
        const int kind = dir == 0 ? up : down;
        if (!kind) continue;
        const bool here = dir == 0 ? line <= mid : line >= mid;
        if (kind == 1) {
            if (here) strokes |= columns(3, 3);
            continue;
        }
        const int reach = horizontal_single ? 0 : 1;  // to the far line of a double horizontal
        const bool thick_here = dir == 0 ? line <= mid + reach : line >= mid - reach;
        if (thick_here) strokes |= columns(2, 4);
        if (here) centre |= columns(3, 3);
    }
    // Left and right.
    const bool on_mid = line == mid, in_band = line >= mid - 1 && line <= mid + 1;
    for (int dir = 0; dir < 2; ++dir) {
        const int kind = dir == 0 ? left : right;
        if (!kind) continue;
        const uint8_t thin = dir == 0 ? columns(0, 3) : columns(3, 7);
        if (kind == 1) {
            if (on_mid) strokes |= thin;
            continue;
        }
        const uint8_t thick = vertical_single ? thin : (dir == 0 ? columns(0, 4) : columns(2, 7));
        if (in_band) strokes |= thick;
        if (on_mid) centre |= thin;
    }
    return uint8_t(strokes & ~centre);
}

uint8_t block_row(uint8_t c, int line, int height) {
    switch (c) {
        case 0xB0: return line % 2 ? 0x22 : 0x88;
        case 0xB1: return line % 2 ? 0x55 : 0xAA;
        case 0xB2: return line % 2 ? 0xDD : 0x77;
        case 0xDB: return 0xFF;
        case 0xDC: return line >= height / 2 ? 0xFF : 0x00;
        case 0xDD: return 0xF0;
        case 0xDE: return 0x0F;
        default: return line < height / 2 ? 0xFF : 0x00;  // DFh
    }
}

}  // namespace

std::array<uint8_t, 8> glyph8(uint8_t code) {
    std::array<uint8_t, 8> g{};
    if (is_box(code) || is_block(code)) {
        for (int r = 0; r < 8; ++r) g[r] = glyph_row(code, r, 8);
        return g;
    }
    uint8_t source = code;
    if (code >= 0x80) {
        source = 0;
        if (code <= 0xA5) source = uint8_t(kBaseLetters[code - 0x80]);
        else if (code == 0xFE) return {0, 0, 0x3C, 0x3C, 0x3C, 0x3C, 0, 0};
        else if (code == 0xF9 || code == 0xFA) return {0, 0, 0, 0x18, 0x18, 0, 0, 0};
        if (source == 0) return g;
    }
    for (int r = 0; r < 8; ++r) g[r] = kFont8x8[source * 8 + r];
    return g;
}

uint8_t glyph_row(uint8_t code, int line, int height) {
    if (line < 0 || line >= height || height <= 0) return 0;
    if (is_box(code)) return box_row(code, line, height);
    if (is_block(code)) return block_row(code, line, height);
    return glyph8(code)[line * 8 / height];
}

}  // namespace platform::video
