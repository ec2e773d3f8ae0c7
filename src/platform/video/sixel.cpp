// The sixel encoder. A band is six pixel rows; for each colour present in a
// band one line of sixel characters (63 + the six bits, top row lowest) is
// written, run-length encoded ("!n" then the character), and the lines of a
// band are overlaid with "$". Pixels a colour's line leaves at 0 keep what
// the other lines of the band draw there (P2 = 1).
#include "platform/video/sixel.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform::video {
namespace {

constexpr size_t kRegisters = 256;

void append_number(std::string& out, long v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

uint32_t packed(const Rgb8& c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

int percent(uint8_t v) { return (v * 100 + 127) / 255; }

// Colour registers for the picture's colours, in the order they appear.
class Palette {
public:
    uint8_t index(const Rgb8& c) {
        const auto it = map_.find(packed(c));
        if (it != map_.end()) return it->second;
        uint8_t i;
        if (colors_.size() < kRegisters) {
            i = uint8_t(colors_.size());
            colors_.push_back(c);
        } else {
            i = nearest(c);
        }
        map_.emplace(packed(c), i);
        return i;
    }
    const std::vector<Rgb8>& colors() const { return colors_; }

private:
    uint8_t nearest(const Rgb8& c) const {
        size_t best = 0;
        long best_distance = -1;
        for (size_t i = 0; i < colors_.size(); ++i) {
            const long dr = c.r - colors_[i].r, dg = c.g - colors_[i].g, db = c.b - colors_[i].b;
            const long d = dr * dr + dg * dg + db * db;
            if (best_distance < 0 || d < best_distance) best = i, best_distance = d;
        }
        return uint8_t(best);
    }
    std::unordered_map<uint32_t, uint8_t> map_;
    std::vector<Rgb8> colors_;
};

void append_run(std::string& out, char ch, int count) {
    if (count >= 4) {
        out += '!';
        append_number(out, count);
        out += ch;
    } else {
        out.append(size_t(count), ch);
    }
}

}  // namespace

std::string encode_sixel(const Image& picture, int first_row, int rows) {
    first_row = std::clamp(first_row, 0, picture.height);
    rows = std::clamp(rows, 0, picture.height - first_row);
    const int width = picture.width;
    if (width <= 0 || rows <= 0) return "\x1bP0;1;0q\"1;1;0;0\x1b\\";
    // Register numbers of every pixel.
    Palette palette;
    std::vector<uint8_t> index(size_t(width) * size_t(rows));
    for (int y = 0; y < rows; ++y) {
        const Rgb8* in = picture.row(first_row + y);
        uint8_t* out = index.data() + size_t(y) * size_t(width);
        // Neighbouring pixels mostly share a colour: look up only changes.
        Rgb8 last = in[0];
        uint8_t last_index = palette.index(last);
        for (int x = 0; x < width; ++x) {
            if (!(in[x] == last)) last = in[x], last_index = palette.index(last);
            out[x] = last_index;
        }
    }

    std::string out = "\x1bP0;1;0q\"1;1;";
    append_number(out, width);
    out += ';';
    append_number(out, rows);
    for (size_t i = 0; i < palette.colors().size(); ++i) {
        const Rgb8& c = palette.colors()[i];
        out += '#';
        append_number(out, long(i));
        out += ";2;";
        append_number(out, percent(c.r));
        out += ';';
        append_number(out, percent(c.g));
        out += ';';
        append_number(out, percent(c.b));
    }

    // One band at a time: the six bits of each colour in each column, and
    // the last column where each colour appears.
    std::vector<uint8_t> bits(kRegisters * size_t(width));
    std::vector<int> last(kRegisters);
    std::vector<uint8_t> present;
    for (int band = 0; band < rows; band += 6) {
        present.clear();
        for (int r = 0; r < 6 && band + r < rows; ++r) {
            const uint8_t* line = index.data() + size_t(band + r) * size_t(width);
            for (int x = 0; x < width; ++x) {
                const uint8_t c = line[x];
                uint8_t* column_bits = bits.data() + size_t(c) * size_t(width);
                if (last[c] == 0) present.push_back(c);  // first seen in this band
                column_bits[x] = uint8_t(column_bits[x] | (1 << r));
                last[c] = std::max(last[c], x + 1);
            }
        }
        for (size_t k = 0; k < present.size(); ++k) {
            const uint8_t c = present[k];
            uint8_t* column_bits = bits.data() + size_t(c) * size_t(width);
            out += '#';
            append_number(out, c);
            char run_char = 0;
            int run = 0;
            for (int x = 0; x < last[c]; ++x) {
                const char ch = char(63 + column_bits[x]);
                column_bits[x] = 0;
                if (ch == run_char) {
                    ++run;
                    continue;
                }
                if (run) append_run(out, run_char, run);
                run_char = ch, run = 1;
            }
            if (run) append_run(out, run_char, run);
            last[c] = 0;
            if (k + 1 < present.size()) out += '$';
        }
        if (band + 6 < rows) out += '-';
    }
    out += "\x1b\\";
    return out;
}

}  // namespace platform::video
