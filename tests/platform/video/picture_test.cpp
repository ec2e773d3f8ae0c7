// Pictures of the screen: a mode 10h screen with known pixels through a PNG
// file and back, text screens with the font, and the terminal painter.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/video/font.h"
#include "platform/video/modes.h"
#include "platform/video/palette.h"
#include "platform/video/png.h"
#include "platform/video/render.h"
#include "platform/video/terminal_painter.h"

namespace platform::video {
namespace {

void set_pixel(Vga& vga, int x, int y, uint8_t color) {
    for (int p = 0; p < 4; ++p) {
        uint8_t& b = vga.plane(p)[y * 80 + x / 8];
        b = uint8_t(((color >> p) & 1) ? (b | (0x80 >> (x & 7))) : (b & ~(0x80 >> (x & 7))));
    }
}

TEST(Picture, AFailedWriteLeavesTheNamedFileInPlace) {
    // The snapshot's name comes from a setting; when writing fails, what the
    // name stood for must still be there (here a link to a device on which
    // every write fails).
    const std::string link = ::testing::TempDir() + "full_" + std::to_string(getpid()) + ".png";
    ASSERT_EQ(::symlink("/dev/full", link.c_str()), 0);
    std::string error;
    EXPECT_FALSE(write_png(link, Image(4, 4), &error));
    EXPECT_FALSE(error.empty());
    struct stat st;
    EXPECT_EQ(::lstat(link.c_str(), &st), 0) << "the failed write removed " << link;
    ::unlink(link.c_str());
}

TEST(Picture, Mode10hThroughPngShowsTheEgaPalettePixelByPixel) {
    Memory memory;
    Vga vga;
    for (int c = 0; c < 16; ++c)
        for (int x = 0; x < 40; ++x) set_pixel(vga, c * 40 + x, c * 20, uint8_t(c));  // a bar of each colour
    set_pixel(vga, 639, 349, 14);
    const Image img = render_graphics(memory, vga, *find_mode(0x10), 0);
    const std::string path = ::testing::TempDir() + "mode10_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(write_png(path, img));
    const Image back = read_png(path);
    ::unlink(path.c_str());
    ASSERT_EQ(back.width, 640);
    ASSERT_EQ(back.height, 350);
    // The EGA's 16 colours as a person sees them.
    const Rgb8 ega[16] = {{0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
                          {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
                          {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
                          {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255}};
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            Rgb8 want{0, 0, 0};
            if (y % 20 == 0 && y / 20 < 16 && x / 40 == y / 20) want = ega[y / 20];
            if (x == 639 && y == 349) want = ega[14];
            ASSERT_EQ(back.at(x, y), want) << x << "," << y;
        }
}

TEST(Picture, ColourRegistersChangeWhatThePictureShows) {
    Memory memory;
    Vga vga;
    set_pixel(vga, 0, 0, 1);
    vga.set_dac(1, {63, 0, 0});  // palette register 1 leads to colour register 1
    EXPECT_EQ(render_graphics(memory, vga, *find_mode(0x10), 0).at(0, 0), (Rgb8{255, 0, 0}));
}

TEST(Picture, TextScreenUsesTheFontAndAttributeColours) {
    TextScreen s;
    s.columns = 2, s.rows = 1;
    s.cells = {0x1E41, 0x0720};
    for (uint8_t i = 0; i < 16; ++i) s.colors[i] = ega16_rgb(i);
    const Image img = render_text(s);
    ASSERT_EQ(img.width, 16);
    ASSERT_EQ(img.height, kTextCellHeight);
    for (int line = 0; line < kTextCellHeight; ++line)
        for (int k = 0; k < 8; ++k) {
            const bool on = (kFont8x8['A' * 8 + line / 2] >> (7 - k)) & 1;
            EXPECT_EQ(img.at(k, line), on ? ega16_rgb(14) : ega16_rgb(1)) << k << "," << line;
        }
    EXPECT_EQ(img.at(12, 5), ega16_rgb(0));
}

TEST(TerminalPainter, FirstPictureDrawsAllThenOnlyChanges) {
    TextScreen a;
    a.columns = 3, a.rows = 2;
    a.cells.assign(6, 0x0720);
    a.cells[0] = 0x1F41;   // 'A' white on blue
    a.cells[5] = 0x07CD;   // a double line, drawn as UTF-8
    a.cursor_row = 1, a.cursor_column = 2;
    const std::string first = paint(nullptr, a);
    EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(first.find("\x1b[0;97;44mA"), std::string::npos);
    EXPECT_NE(first.find("\xe2\x95\x90"), std::string::npos);  // U+2550
    EXPECT_NE(first.find("\x1b[2;3H\x1b[?25h"), std::string::npos);
    TextScreen b = a;
    b.cells[4] = 0x4E5A;  // one cell changes
    const std::string second = paint(&a, b);
    EXPECT_EQ(second, "\x1b[?25l\x1b[2;2H\x1b[0;93;41mZ\x1b[0m\x1b[2;3H\x1b[?25h");
    EXPECT_EQ(paint(&b, b), "\x1b[?25l\x1b[?25h");
}

TEST(TerminalPainter, MonochromeAttributes) {
    struct Case {
        uint8_t attribute;
        const char* sgr;
    } cases[] = {{0x07, "0"}, {0x0F, "0;1"}, {0x01, "0;4"}, {0x70, "0;7"}, {0x00, "0;8"}};
    for (const Case& c : cases) EXPECT_EQ(sgr_for_attribute(c.attribute, true, true), c.sgr) << int(c.attribute);
}

TEST(Picture, TheTextCursorCoversTheLinesOfItsShape) {
    TextScreen s;
    s.columns = 2, s.rows = 1;
    s.cells = {0x0720, 0x1E41};
    for (uint8_t i = 0; i < 16; ++i) s.colors[i] = ega16_rgb(i);
    s.cursor_column = 1;
    struct Case {
        uint8_t start, end;
        bool mono;
        int first, last;  // lines of the 16-line cell
    } cases[] = {
        {6, 7, false, 12, 15},    // a CGA-style shape in 8 lines
        {0, 7, false, 0, 15},     // the whole cell
        {13, 14, false, 13, 14},  // a shape in the cell's own 16 lines
        {11, 12, true, 12, 13},   // the monochrome adapter's 14 lines
    };
    for (const Case& c : cases) {
        s.cursor_start = c.start, s.cursor_end = c.end, s.mono = c.mono;
        Image img = render_text(s);
        const Image plain = img;
        draw_text_cursor(img, s);
        for (int line = 0; line < 16; ++line) {
            const bool lit = line >= c.first && line <= c.last;
            const Rgb8 fg = c.mono ? Rgb8{255, 255, 255} : ega16_rgb(14);  // 1Eh: bright on mono
            for (int x = 8; x < 16; ++x)
                ASSERT_EQ(img.at(x, line), lit ? fg : plain.at(x, line)) << int(c.start) << "-" << int(c.end) << " line " << line;
            ASSERT_EQ(img.at(0, line), plain.at(0, line));  // the other cell untouched
        }
    }
    s.cursor_visible = false;
    Image hidden = render_text(s);
    const Image before = hidden;
    draw_text_cursor(hidden, s);
    EXPECT_EQ(hidden, before);
}

TEST(Font, BoxDrawingAndBlocksFillTheirCells) {
    EXPECT_EQ(glyph_row(0xDB, 0, 16), 0xFF);
    EXPECT_EQ(glyph_row(0xDF, 15, 16), 0x00);
    EXPECT_EQ(glyph_row(0xC4, 7, 16), 0xFF);   // single horizontal line across the middle
    EXPECT_EQ(glyph_row(0xB3, 0, 16), 0x10);   // single vertical line
    EXPECT_EQ(glyph_row(0xB3, 15, 16), 0x10);
    // A double corner: the outer line turns at the top, the inner one below it.
    const uint8_t corner[4] = {glyph_row(0xC9, 6, 16), glyph_row(0xC9, 7, 16), glyph_row(0xC9, 8, 16),
                               glyph_row(0xC9, 9, 16)};
    EXPECT_EQ(corner[0], 0x3F);  // ..######
    EXPECT_EQ(corner[1], 0x20);  // ..#.....
    EXPECT_EQ(corner[2], 0x2F);  // ..#.####
    EXPECT_EQ(corner[3], 0x28);  // ..#.#...
    EXPECT_EQ(glyph_row('A', 3, 8), kFont8x8['A' * 8 + 3]);
    EXPECT_EQ(glyph_row(0x82, 2, 8), kFont8x8['e' * 8 + 2]);  // an accented letter drawn as its base
}

}  // namespace
}  // namespace platform::video
