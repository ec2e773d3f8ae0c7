// The test sixel decoder.
#include "sixel_decoder.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace platform::video::test {
namespace {

// Turns a sixel string into an image in one forward pass. A single index moves through the text,
// and the number reader pushes it past each run of digits, giving 0 where there is none. The
// raster attributes size the image; after them, colour commands, repeats and sixel characters
// update the colour, column and band from which the drawing lambda places pixels.
int number_at(const std::string& s, size_t& i) {
    int v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) v = v * 10 + (s[i++] - '0');
    return v;
}

// Adding 50 before the division rounds to the nearest value: 20 percent gives (5100 + 50) / 100 =
// 51.
uint8_t from_percent(int p) { return uint8_t((p * 255 + 50) / 100); }

}  // namespace

Image decode_sixel(const std::string& s, Rgb8 background) {
    const size_t start = s.find("\x1bP");
    if (start == std::string::npos) return {};
    size_t i = s.find('q', start);
    if (i == std::string::npos) return {};
    ++i;
    Image img;
    if (i < s.size() && s[i] == '"') {
        ++i;
        number_at(s, i);  // the pixel aspect: numerator
        ++i;
        number_at(s, i);  // and denominator
        ++i;
        const int w = number_at(s, i);
        ++i;
        const int h = number_at(s, i);
        img = Image(w, h);
        for (Rgb8& p : img.pixels) p = background;
    }
    std::vector<Rgb8> registers(256);
    int color = 0, x = 0, band = 0;
    auto draw = [&](char ch, int count) {
        // The character less 63 holds six rows, the lowest bit on top: '~' (126) gives 63 and sets
        // all six, while '?' gives 0 and only moves x on.
        const int bits = ch - 63;
        for (int k = 0; k < count; ++k, ++x)
            for (int r = 0; r < 6; ++r)
                if ((bits >> r) & 1) {
                    const int y = band * 6 + r;
                    // The last band may reach below the picture: with 20 rows, band 3 covers rows
                    // 18 to 23, and rows 20 to 23 are dropped here.
                    if (x < img.width && y < img.height) img.at(x, y) = registers[size_t(color)];
                }
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\x1b') break;  // the string terminator
        if (c == '#') {
            ++i;
            const int n = number_at(s, i);
            // A semicolon after the number makes this a definition, which leaves the current
            // colour as it was; a number alone selects the register.
            if (i < s.size() && s[i] == ';') {
                ++i;
                number_at(s, i);  // colour system 2: RGB
                ++i;
                const int r = number_at(s, i);
                ++i;
                const int g = number_at(s, i);
                ++i;
                const int b = number_at(s, i);
                registers[size_t(n) & 255] = {from_percent(r), from_percent(g), from_percent(b)};
            } else {
                color = n & 255;
            }
            continue;
        }
        if (c == '!') {
            ++i;
            const int count = number_at(s, i);
            draw(s[i++], count);
            continue;
        }
        // Going back to column 0 in the same band lets the next colour be laid over it, since
        // clear bits leave earlier pixels alone.
        if (c == '$') x = 0;
        else if (c == '-') x = 0, ++band;
        else if (c >= 63 && c <= 126) draw(c, 1);
        ++i;
    }
    return img;
}

}  // namespace platform::video::test
