// INT 10h, function by function, as 8086 code calls it.
#include <gtest/gtest.h>

#include "bios_fixture.h"
#include "platform/video/font.h"

namespace platform::bios {
namespace {

using cpu::AX;
using cpu::BX;
using cpu::CX;
using cpu::DX;

// Drives INT 10h through registers and checks where the results land: the BIOS data area, text
// memory at B800h, and the VGA's planes, palette and DAC. The usual path is to seed memory or the
// cursor, raise the interrupt, then compare memory or the returned registers. GoogleTest builds a
// new fixture for each test, so a test starts from the power-on state, but inside one test the
// calls build on each other: the mode, cursor and attributes left by one step are the input of the
// next.
class Int10 : public ::testing::Test, public BiosFixture {
protected:
    // Valid for page 0 of an 80-column text mode only. A cell is two bytes, character low and
    // attribute high, so (2, 78) lies at (2 * 80 + 78) * 2 = 476.
    uint16_t cell(int row, int col) { return memory().read16(0xB800, uint16_t((row * 80 + col) * 2)); }
    void put(int row, int col, uint16_t v) { memory().write16(0xB800, uint16_t((row * 80 + col) * 2), v); }
    // Function 02h takes the row in DH and the column in DL: (2, 78) becomes DX = 024Eh. BH = 0
    // selects page 0.
    void cursor(uint8_t row, uint8_t col) { raise(0x10, {{AX, 0x0200}, {BX, 0}, {DX, uint16_t(row << 8 | col)}}); }
};

TEST_F(Int10, PowerOnIsColourTextMode3) {
    EXPECT_EQ(bda().video_mode(), 3);
    EXPECT_EQ(bda().columns(), 80);
    EXPECT_EQ(bda().byte(bda::kRowsMinusOne), 24);
    EXPECT_EQ(bda().word(bda::kCrtcBase), 0x3D4);
    EXPECT_EQ(cell(0, 0), 0x0720);
}

// The modes run one after another on one machine, so a value left over from the previous mode
// would show up as a mismatch.
TEST_F(Int10, SetModeKeepsTheDataAreaAsAPcDoes) {
    struct Case {
        uint8_t mode;
        uint16_t columns, page_size, char_height, crtc;
        // Follows from screen height and character height: mode 12h has 480 / 16 = 30 rows, stored
        // as 29; mode 10h has 350 / 14 = 25, stored as 24.
        uint8_t rows_minus_one;
    } cases[] = {
        {0x03, 80, 0x1000, 16, 0x3D4, 24}, {0x07, 80, 0x1000, 16, 0x3B4, 24}, {0x01, 40, 0x0800, 16, 0x3D4, 24},
        {0x0D, 40, 0x2000, 8, 0x3D4, 24},  {0x0E, 80, 0x4000, 8, 0x3D4, 24},  {0x10, 80, 0x8000, 14, 0x3D4, 24},
        {0x12, 80, 0xA000, 16, 0x3D4, 29}, {0x13, 40, 0xFA00, 8, 0x3D4, 24},
    };
    for (const Case& c : cases) {
        // Moves the cursor away from home first; without this the zero position expected below
        // would prove nothing.
        bda().set_cursor(0, 5, 5);
        raise(0x10, {{AX, c.mode}});
        EXPECT_EQ(bda().video_mode(), c.mode);
        EXPECT_EQ(bda().columns(), c.columns) << int(c.mode);
        EXPECT_EQ(bda().page_size(), c.page_size) << int(c.mode);
        EXPECT_EQ(bda().word(bda::kCharHeight), c.char_height) << int(c.mode);
        EXPECT_EQ(bda().word(bda::kCrtcBase), c.crtc) << int(c.mode);
        EXPECT_EQ(bda().byte(bda::kRowsMinusOne), c.rows_minus_one) << int(c.mode);
        EXPECT_EQ(bda().word(bda::kCursorPositions), 0) << int(c.mode);
        raise(0x10, {{AX, 0x0F00}});
        EXPECT_EQ(cpu().al(), c.mode);
        EXPECT_EQ(cpu().ah(), c.columns);
    }
}

TEST_F(Int10, SetModeClearsUnlessBitSevenKeepsMemory) {
    put(3, 3, 0x1E41);
    raise(0x10, {{AX, 0x0083}});
    EXPECT_EQ(cell(3, 3), 0x1E41);
    raise(0x10, {{AX, 0x0F00}});
    EXPECT_EQ(cpu().al(), 0x83);  // the keep flag is reported back
    raise(0x10, {{AX, 0x0003}});
    EXPECT_EQ(cell(3, 3), 0x0720);
    bios.vga().plane(2)[100] = 0xFF;
    // 90h is mode 10h with bit 7 set, so the byte just put in plane 2 has to survive; the plain
    // 10h that follows wipes it.
    raise(0x10, {{AX, 0x0090}});
    EXPECT_EQ(bios.vga().plane(2)[100], 0xFF);
    raise(0x10, {{AX, 0x0010}});
    EXPECT_EQ(bios.vga().plane(2)[100], 0x00);
}

TEST_F(Int10, UnknownModeIsIgnored) {
    raise(0x10, {{AX, 0x0069}});
    EXPECT_EQ(bda().video_mode(), 3);
}

TEST_F(Int10, CursorShapeAndPositionPerPage) {
    raise(0x10, {{AX, 0x0100}, {CX, 0x0007}});
    EXPECT_EQ(bda().word(bda::kCursorShape), 0x0007);
    raise(0x10, {{AX, 0x0200}, {BX, 0x0300}, {DX, 0x0A14}});  // page 3: row 10, column 20
    // Positions are stored as one word per page, hence page 3 at offset 6, with the row in the
    // high byte.
    EXPECT_EQ(bda().word(bda::kCursorPositions + 6), 0x0A14);
    raise(0x10, {{AX, 0x0300}, {BX, 0x0300}});
    EXPECT_EQ(cpu().dx(), 0x0A14);
    EXPECT_EQ(cpu().cx(), 0x0007);
    // Page 0 still has its own position, untouched by the move on page 3.
    raise(0x10, {{AX, 0x0300}, {BX, 0x0000}});
    EXPECT_EQ(cpu().dx(), 0x0000);
    EXPECT_TRUE(bios.video().text_screen().cursor_visible);
    raise(0x10, {{AX, 0x0100}, {CX, 0x2000}});  // bit 5 of the start line hides it
    EXPECT_FALSE(bios.video().text_screen().cursor_visible);
}

TEST_F(Int10, SelectPageMovesThePageOffset) {
    raise(0x10, {{AX, 0x0502}});
    EXPECT_EQ(bda().active_page(), 2);
    // Page 2 times the 1000h-byte page size of mode 3.
    EXPECT_EQ(bda().page_offset(), 0x2000);
    memory().write16(0xB800, 0x2000, 0x4F58);
    EXPECT_EQ(bios.video().text_screen().cell(0, 0), 0x4F58);
    raise(0x10, {{AX, 0x0509}});  // no page 9 in mode 3
    EXPECT_EQ(bda().active_page(), 2);
}

TEST_F(Int10, ScrollUpDownAndClearAWindow) {
    // Row r gets the letter 'A' + r, so the letter found later tells which row it came from.
    for (int r = 0; r < 25; ++r) put(r, 10, uint16_t(0x0700 | ('A' + r)));
    raise(0x10, {{AX, 0x0602}, {BX, 0x1F00}, {CX, 0x0105}, {DX, 0x0514}});  // rows 1-5, cols 5-20, up 2
    EXPECT_EQ(cell(0, 10), 0x0741);
    EXPECT_EQ(cell(1, 10), 0x0744);  // D moved from row 3
    EXPECT_EQ(cell(3, 10), 0x0746);
    EXPECT_EQ(cell(4, 10), 0x1F20);  // blank in the fill attribute
    EXPECT_EQ(cell(5, 10), 0x1F20);
    EXPECT_EQ(cell(6, 10), 0x0747);
    raise(0x10, {{AX, 0x0701}, {BX, 0x2000}, {CX, 0x0105}, {DX, 0x0514}});  // down 1
    EXPECT_EQ(cell(1, 10), 0x2020);
    EXPECT_EQ(cell(2, 10), 0x0744);
    // DX = 184Fh is row 24, column 79, the whole screen.
    raise(0x10, {{AX, 0x0600}, {BX, 0x4E00}, {CX, 0x0000}, {DX, 0x184F}});  // AL=0 clears
    EXPECT_EQ(cell(0, 0), 0x4E20);
    EXPECT_EQ(cell(24, 79), 0x4E20);
    // A window beyond the screen is cut to it.
    raise(0x10, {{AX, 0x0600}, {BX, 0x1700}, {CX, 0x1740}, {DX, 0xFFFF}});
    EXPECT_EQ(cell(24, 79), 0x1720);
    // The window starts at row 23, so row 22 keeps the earlier fill.
    EXPECT_EQ(cell(22, 79), 0x4E20);
}

TEST_F(Int10, WriteCharAndAttributeLeavesTheCursor) {
    cursor(2, 78);
    // Three copies from column 78 need one cell more than the row has left.
    raise(0x10, {{AX, 0x0941}, {BX, 0x0041}, {CX, 3}});
    EXPECT_EQ(cell(2, 78), 0x4141);
    EXPECT_EQ(cell(2, 79), 0x4141);
    EXPECT_EQ(cell(3, 0), 0x4141);  // runs on into the next row
    EXPECT_EQ(cell(3, 1), 0x0720);
    raise(0x10, {{AX, 0x0800}, {BX, 0}});
    EXPECT_EQ(cpu().ax(), 0x4141);
    EXPECT_EQ(bda().cursor_row(0), 2);
    EXPECT_EQ(bda().cursor_column(0), 78);
    raise(0x10, {{AX, 0x0A5A}, {BX, 0x0007}, {CX, 1}});  // character only
    // Function 0Ah ignores the 07h in BL here: the cell keeps attribute 41h and only the character
    // changes.
    EXPECT_EQ(cell(2, 78), 0x415A);
}

TEST_F(Int10, TeletypeHandlesControlsWrapsAndScrolls) {
    cursor(0, 0);
    // 'c' overwrites 'b' after the backspace, the bell prints nothing, and 'd' overwrites 'a'
    // after the carriage return, leaving the cursor in column 1 for the line feed.
    for (uint8_t ch : {uint8_t('a'), uint8_t('b'), uint8_t(0x08), uint8_t('c'), uint8_t(0x07), uint8_t(0x0D), uint8_t('d'), uint8_t(0x0A)})
        raise(0x10, {{AX, uint16_t(0x0E00 | ch)}});
    EXPECT_EQ(cell(0, 0) & 0xFF, 'd');
    EXPECT_EQ(cell(0, 1) & 0xFF, 'c');  // the backspace moved back without erasing
    EXPECT_EQ(bda().cursor_row(0), 1);
    EXPECT_EQ(bda().cursor_column(0), 1);  // LF alone keeps the column
    // At the end of the last row the screen scrolls up, the new line taking
    // the attribute under the cursor.
    put(24, 79, 0x1E20);
    // A marker in row 1; finding it in row 0 afterwards shows that the screen moved up by exactly
    // one line.
    put(1, 0, 0x0731);
    cursor(24, 79);
    raise(0x10, {{AX, 0x0E7A}});
    EXPECT_EQ(cell(23, 79), 0x1E7A);
    EXPECT_EQ(cell(0, 0), 0x0731);
    EXPECT_EQ(cell(24, 0), 0x1E20);
    EXPECT_EQ(bda().cursor_row(0), 24);
    EXPECT_EQ(bda().cursor_column(0), 0);
}

TEST_F(Int10, WriteStringWithAndWithoutAttributesAndCursorMove) {
    cursor(0, 0);
    const uint8_t text[] = {'a', 'b', 0x0D, 0x0A, 'c'};
    memory().write_block(linear(0x1000, 0x300), text, sizeof text);
    // The string is read from ES:BP, and only BP is set here, so this depends on ES being 1000h
    // when the interrupt is raised.
    raise(0x10, {{AX, 0x1301}, {BX, 0x001E}, {CX, 5}, {DX, 0x024E}, {cpu::BP, 0x300}});  // row 2, col 78, moving
    EXPECT_EQ(cell(2, 78), 0x1E61);
    EXPECT_EQ(cell(2, 79), 0x1E62);
    // 'b' filled the row, so the position wrapped to row 3; CR LF then went
    // on to the start of row 4.
    EXPECT_EQ(cell(3, 0), 0x0720);
    EXPECT_EQ(cell(4, 0), 0x1E63);
    EXPECT_EQ(bda().cursor_row(0), 4);
    EXPECT_EQ(bda().cursor_column(0), 1);
    const uint8_t pairs[] = {'X', 0x4F, 'Y', 0x2A};
    memory().write_block(linear(0x1000, 0x310), pairs, sizeof pairs);
    // CX counts characters, not bytes: 2 for the four bytes of pairs.
    raise(0x10, {{AX, 0x1302}, {BX, 0}, {CX, 2}, {DX, 0x0A05}, {cpu::BP, 0x310}});  // pairs, cursor stays
    EXPECT_EQ(cell(10, 5), 0x4F58);
    EXPECT_EQ(cell(10, 6), 0x2A59);
    EXPECT_EQ(bda().cursor_row(0), 4);
    EXPECT_EQ(bda().cursor_column(0), 1);
}

TEST_F(Int10, PixelsInMode10hAndXorWithBitSeven) {
    raise(0x10, {{AX, 0x0010}});
    raise(0x10, {{AX, 0x0C0B}, {BX, 0}, {CX, 9}, {DX, 2}});  // colour 11 at (9,2)
    // Pixel 9 is in byte 1 of its line, at bit 6 counted from the left-hand bit 7, hence the mask
    // 40h. Colour 11 is 1011b, which sets planes 0, 1 and 3.
    const uint16_t off = 2 * 80 + 1;
    EXPECT_EQ(bios.vga().plane(0)[off], 0x40);
    EXPECT_EQ(bios.vga().plane(1)[off], 0x40);
    EXPECT_EQ(bios.vga().plane(2)[off], 0x00);
    EXPECT_EQ(bios.vga().plane(3)[off], 0x40);
    raise(0x10, {{AX, 0x0D00}, {BX, 0}, {CX, 9}, {DX, 2}});
    EXPECT_EQ(cpu().al(), 11);
    raise(0x10, {{AX, 0x0C86}, {BX, 0}, {CX, 9}, {DX, 2}});  // XOR 6: 1011 ^ 0110
    raise(0x10, {{AX, 0x0D00}, {BX, 0}, {CX, 9}, {DX, 2}});
    EXPECT_EQ(cpu().al(), 13);
    // The neighbour at x = 8 shares the byte, so this shows that the writes touched one bit only.
    raise(0x10, {{AX, 0x0D00}, {BX, 0}, {CX, 8}, {DX, 2}});
    EXPECT_EQ(cpu().al(), 0);
}

TEST_F(Int10, PixelsInMode13hAndTheCgaModes) {
    raise(0x10, {{AX, 0x0013}});
    // With 256 colours bit 7 belongs to the colour, so C8h is stored as it is, not XORed. The
    // offset is 199 * 320 + 319 = 63999.
    raise(0x10, {{AX, 0x0CC8}, {CX, 319}, {DX, 199}});
    EXPECT_EQ(memory().read8(0xA000, 63999), 0xC8);
    raise(0x10, {{AX, 0x0004}});
    raise(0x10, {{AX, 0x0C02}, {CX, 1}, {DX, 1}});  // odd line: second bank
    // Four pixels share a byte, leftmost in the top bits: colour 2 at x = 1 goes to bits 5-4,
    // giving 20h.
    EXPECT_EQ(memory().read8(0xB800, 0x2000), 0x20);
    raise(0x10, {{AX, 0x0D00}, {CX, 1}, {DX, 1}});
    EXPECT_EQ(cpu().al(), 2);
}

TEST_F(Int10, CharactersInGraphicsModesAreDrawnWithTheFont) {
    raise(0x10, {{AX, 0x000D}});  // 8-line cells
    cursor(1, 2);
    raise(0x10, {{AX, 0x0941}, {BX, 0x000E}, {CX, 1}});
    for (int line = 0; line < 8; ++line) {
        const uint16_t off = uint16_t((8 + line) * 40 + 2);
        const uint8_t want = video::kFont8x8['A' * 8 + line];
        EXPECT_EQ(bios.vga().plane(1)[off], want) << line;  // colour 14 = planes 1, 2, 3
        EXPECT_EQ(bios.vga().plane(0)[off], 0) << line;
    }
    raise(0x10, {{AX, 0x0800}, {BX, 0}});
    EXPECT_EQ(cpu().al(), 'A');  // read back by matching the glyph
}

TEST_F(Int10, PaletteAndColourRegisters) {
    raise(0x10, {{AX, 0x1000}, {BX, 0x3F06}});  // palette register 6 := 3Fh
    EXPECT_EQ(bios.vga().attribute(6), 0x3F);
    raise(0x10, {{AX, 0x1010}, {BX, 0x0021}, {CX, 0x2A15}, {DX, 0x3F00}});  // DAC 21h := (3F, 2A, 15)
    EXPECT_EQ(bios.vga().dac(0x21), (video::Rgb6{0x3F, 0x2A, 0x15}));
    raise(0x10, {{AX, 0x1015}, {BX, 0x0021}});
    EXPECT_EQ(cpu().get(cpu::DH), 0x3F);
    EXPECT_EQ(cpu().get(cpu::CH), 0x2A);
    EXPECT_EQ(cpu().get(cpu::CL), 0x15);
    const uint8_t table[6] = {1, 2, 3, 4, 5, 6};
    memory().write_block(linear(0x1000, 0x200), table, 6);
    // Loads two DAC entries from 40h on, three bytes each, so the second triple, 4, 5, 6, belongs
    // to 41h.
    raise(0x10, {{AX, 0x1012}, {BX, 0x0040}, {CX, 2}, {DX, 0x0200}});
    EXPECT_EQ(bios.vga().dac(0x41), (video::Rgb6{4, 5, 6}));
    raise(0x10, {{AX, 0x1007}, {BX, 0x0006}});
    EXPECT_EQ(cpu().get(cpu::BH), 0x3F);
}

TEST_F(Int10, FontInformationPointsAtTheRomFont) {
    raise(0x10, {{AX, 0x1130}, {BX, 0x0300}});
    EXPECT_EQ(cpu().es(), 0xF000);
    EXPECT_EQ(cpu().bp(), 0xFA6E);
    // 1024 bytes are 128 characters of 8 lines. ASSERT ends the test at the first difference
    // instead of reporting up to 1024 of them.
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(memory().read8(0xF000, uint16_t(0xFA6E + i)), video::kFont8x8[size_t(i)]);
}

}  // namespace
}  // namespace platform::bios
