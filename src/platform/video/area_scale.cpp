// Area averaging in two passes, rows then columns, in integers: along an
// axis of n source and m target pixels, source pixel i covers [i*m, (i+1)*m)
// and target pixel j covers [j*n, (j+1)*n) of the same n*m units, so every
// overlap is a whole number and the weights of a target pixel add up to n.
// A target pixel covers part of a first source pixel, whole ones after it
// (weight m each, added up first and multiplied once) and part of a last
// one; the sums stay in registers, which keeps the pass at memory speed.
#include "platform/video/area_scale.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::video {
namespace {

// The source pixels a target pixel covers: `first` with first_weight, the
// whole ones up to `last` (exclusive), and `last` with last_weight (0 when
// the target ends on a pixel boundary or lies inside one pixel).
struct Span {
    int first, last;
    uint32_t first_weight, last_weight;
};

std::vector<Span> spans(int n, int m) {
    std::vector<Span> out(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j) {
        const int64_t lo = int64_t(j) * n, hi = int64_t(j + 1) * n;
        const int64_t first = lo / m, last = (hi - 1) / m;
        Span& s = out[size_t(j)];
        s.first = int(first);
        if (first == last) {  // inside one source pixel
            s.last = int(first) + 1;
            s.first_weight = uint32_t(hi - lo);
            s.last_weight = 0;
        } else {
            s.last = int(last);
            s.first_weight = uint32_t((first + 1) * m - lo);
            s.last_weight = uint32_t(hi - last * m);
        }
    }
    return out;
}

}  // namespace

Image scale_by_area(const Image& src, int width, int height) {
    Image out(width, height);
    if (src.width <= 0 || src.height <= 0 || width <= 0 || height <= 0) return out;
    const std::vector<Span> across = spans(src.width, width), down = spans(src.height, height);
    const uint32_t m_across = uint32_t(width), m_down = uint32_t(height);
    // Rows: each source row into sums over its target columns (weights add up to src.width).
    const size_t wide = size_t(width) * 3;
    std::vector<uint32_t> rows(size_t(src.height) * wide);
    for (int y = 0; y < src.height; ++y) {
        const Rgb8* in = src.row(y);
        uint32_t* o = rows.data() + size_t(y) * wide;
        for (int x = 0; x < width; ++x) {
            const Span& s = across[size_t(x)];
            uint32_t r = 0, g = 0, b = 0;
            for (int i = s.first + 1; i < s.last; ++i) r += in[i].r, g += in[i].g, b += in[i].b;
            r *= m_across, g *= m_across, b *= m_across;
            r += in[s.first].r * s.first_weight, g += in[s.first].g * s.first_weight, b += in[s.first].b * s.first_weight;
            if (s.last_weight)
                r += in[s.last].r * s.last_weight, g += in[s.last].g * s.last_weight, b += in[s.last].b * s.last_weight;
            o[3 * x] = r, o[3 * x + 1] = g, o[3 * x + 2] = b;
        }
    }
    // Columns: the same over the row sums, a whole row at a time; the
    // weights of a pixel now add up to src.width * src.height.
    const uint64_t total = uint64_t(src.width) * uint64_t(src.height);
    std::vector<uint64_t> acc(wide);
    for (int y = 0; y < height; ++y) {
        const Span& s = down[size_t(y)];
        std::fill(acc.begin(), acc.end(), 0);
        for (int i = s.first + 1; i < s.last; ++i) {
            const uint32_t* r = rows.data() + size_t(i) * wide;
            for (size_t k = 0; k < wide; ++k) acc[k] += r[k];
        }
        const uint32_t* first = rows.data() + size_t(s.first) * wide;
        const uint32_t* last = s.last_weight ? rows.data() + size_t(s.last) * wide : first;
        for (size_t k = 0; k < wide; ++k)
            acc[k] = acc[k] * m_down + uint64_t(first[k]) * s.first_weight + uint64_t(last[k]) * s.last_weight;
        Rgb8* o = out.row(y);
        for (int x = 0; x < width; ++x)
            o[x] = {uint8_t((acc[3 * x] + total / 2) / total), uint8_t((acc[3 * x + 1] + total / 2) / total),
                    uint8_t((acc[3 * x + 2] + total / 2) / total)};
    }
    return out;
}

}  // namespace platform::video
