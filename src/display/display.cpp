// The display's procedures over their parameter blocks. All but `_insline`
// and `_delline` have the library shape: +0..+9 the linkage area, never
// read; operands from +10, the first one highest; a result at +10, where
// the caller reserves a word when there are no operands.
//
//   _clearscreen  _textmode                 (no operands)
//   _ginit        +10 BIOS video mode
//   _gotoxy       +10 y, +12 x
//   _wherex       _wherey  _getch           result at +10
//   _textcol      _textback                 +10 colour
//   _setch        +10 count, +12 cell
//   _setcur       +10 end line, +12 start line
//   _setpal       +10 register, +12 blue, +14 green, +16 red
//   _line         +10 colour, +12 y2, +14 x2, +16 y1, +18 x1
//   _rasterop     +10..+25 destination PID, +26..+41 source PID, +42 code
//   _plane        +10 plane
#include "display/display.h"

#include "linker/param_block.h"

namespace display {

namespace {
constexpr uint16_t kFirst = 10;   // the only operand, or the result
constexpr uint16_t kSecond = 12;
constexpr uint16_t kThird = 14;
constexpr uint16_t kFourth = 16;
constexpr uint16_t kFifth = 18;
constexpr uint16_t kRasterDestination = 10;
constexpr uint16_t kRasterSource = 26;
constexpr uint16_t kRasterCode = 42;
}  // namespace

void Display::define_procedures(linker::ProcedureTable& table) {
    table.define("_clearscreen", [this] { screen_.clearscreen(); });
    table.define("_ginit", [this] { screen_.ginit(block().word(kFirst)); });
    table.define("_textmode", [this] { screen_.textmode(); });
    table.define("_gotoxy", [this] {
        const linker::ParamBlock b = block();
        screen_.gotoxy(b.integer(kSecond), b.integer(kFirst));
    });
    table.define("_wherex", [this] { result(uint16_t(screen_.wherex())); });
    table.define("_wherey", [this] { result(uint16_t(screen_.wherey())); });
    table.define("_textcol", [this] { screen_.textcol(block().word(kFirst)); });
    table.define("_textback", [this] { screen_.textback(block().word(kFirst)); });
    table.define("_getch", [this] { result(screen_.getch()); });
    table.define("_setch", [this] {
        const linker::ParamBlock b = block();
        screen_.setch(b.word(kSecond), b.word(kFirst));
    });
    table.define("_setcur", [this] {
        const linker::ParamBlock b = block();
        screen_.setcur(b.word(kSecond), b.word(kFirst));
    });
    table.define("_setpal", [this] {
        const linker::ParamBlock b = block();
        screen_.setpal(b.word(kFourth), b.word(kThird), b.word(kSecond), b.word(kFirst));
    });
    table.define("_insline", [this] { screen_.insline(); });
    table.define("_delline", [this] { screen_.delline(); });
    table.define("_line", [this] {
        const linker::ParamBlock b = block();
        screen_.pixels().line(b.integer(kFifth), b.integer(kFourth), b.integer(kThird),
                              b.integer(kSecond), b.word(kFirst));
    });
    table.define("_rasterop", [this] {
        const linker::ParamBlock b = block();
        raster_.rasterop(b.integer(kRasterCode), b.address(kRasterSource).address(),
                         b.address(kRasterDestination).address());
    });
    table.define("_plane", [this] { raster_.plane(block().word(kFirst)); });
}

linker::ParamBlock Display::block() { return linker::ParamBlock(machine_); }

void Display::result(uint16_t value) { block().set_word(kFirst, value); }

}  // namespace display
