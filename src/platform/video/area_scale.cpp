// Area averaging in two passes, rows then columns, in integers: along an
// axis of n source and m target pixels, source pixel i covers [i*m, (i+1)*m)
// and target pixel j covers [j*n, (j+1)*n) of the same n*m units, so every
// overlap is a whole number and the weights of a target pixel add up to n.
#include "platform/video/area_scale.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::video {
namespace {

struct Tap {
    int source;
    uint32_t weight;
};

// For each target pixel, the source pixels it covers and by how much.
std::vector<std::vector<Tap>> taps(int n, int m) {
    std::vector<std::vector<Tap>> out(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j) {
        const int64_t lo = int64_t(j) * n, hi = int64_t(j + 1) * n;
        for (int i = int(lo / m); i < n && int64_t(i) * m < hi; ++i) {
            const int64_t a = std::max<int64_t>(lo, int64_t(i) * m), b = std::min<int64_t>(hi, int64_t(i + 1) * m);
            if (b > a) out[size_t(j)].push_back({i, uint32_t(b - a)});
        }
    }
    return out;
}

}  // namespace

Image scale_by_area(const Image& src, int width, int height) {
    Image out(width, height);
    if (src.width <= 0 || src.height <= 0 || width <= 0 || height <= 0) return out;
    const auto across = taps(src.width, width), down = taps(src.height, height);
    // Rows first: sums over the columns each target pixel covers (weights add up to src.width).
    std::vector<uint32_t> rows(size_t(src.height) * size_t(width) * 3);
    for (int y = 0; y < src.height; ++y) {
        const Rgb8* in = src.row(y);
        uint32_t* sums = rows.data() + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x) {
            uint32_t r = 0, g = 0, b = 0;
            for (const Tap& t : across[size_t(x)]) {
                const Rgb8& p = in[t.source];
                r += p.r * t.weight, g += p.g * t.weight, b += p.b * t.weight;
            }
            sums[3 * x] = r, sums[3 * x + 1] = g, sums[3 * x + 2] = b;
        }
    }
    // Then the columns; the weights of a pixel now add up to src.width * src.height.
    const uint64_t total = uint64_t(src.width) * uint64_t(src.height);
    std::vector<uint64_t> acc(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        std::fill(acc.begin(), acc.end(), 0);
        for (const Tap& t : down[size_t(y)]) {
            const uint32_t* sums = rows.data() + size_t(t.source) * size_t(width) * 3;
            for (size_t k = 0; k < acc.size(); ++k) acc[k] += uint64_t(sums[k]) * t.weight;
        }
        Rgb8* o = out.row(y);
        for (int x = 0; x < width; ++x)
            o[x] = {uint8_t((acc[3 * x] + total / 2) / total), uint8_t((acc[3 * x + 1] + total / 2) / total),
                    uint8_t((acc[3 * x + 2] + total / 2) / total)};
    }
    return out;
}

}  // namespace platform::video
