// The raster operations, step by step.
#include "display/raster.h"

#include <algorithm>

#include "platform/video/vga.h"

namespace display {

using namespace raster;

namespace {
// Combines a source rectangle into a destination rectangle through two fixed buffers. The entry
// points reduce both image copies to a common size, and rastersplit cuts the region by rows, or a
// single long row by columns, until a block fits. A block is then gathered into byte-aligned
// buffers, combined there and merged back, so the logical operation never deals with bit offsets.
// All pixel access goes through a Row from rowaddress, which for a screen image also programs the
// plane registers; a Row is therefore valid only until the next rowaddress call.
constexpr uint16_t kGraphicsIndexPort = 0x3CE;
constexpr uint16_t kSequencerIndexPort = 0x3C4;

// Bytes a row of `width` pixels occupies.
int64_t bytes_per_row(int64_t width) { return width / 8 + (width % 8 != 0); }

// Sets an indexed register with one 16-bit write: the index goes to the
// index port, the value to the data port after it.
void set_register(platform::PortBus& ports, uint16_t index_port, uint8_t index, uint8_t value) {
    ports.out16(index_port, uint16_t(value << 8 | index));
}

// The result replaces d, the old destination bits. An unknown code returns with d untouched, and
// since rasterblock has loaded the old bits for such a code, writing them back changes nothing.
void combine(uint8_t* d, const uint8_t* s, int64_t n, int16_t code) {
    for (int64_t i = 0; i < n; ++i) {
        switch (code) {
            case kOr: d[i] = uint8_t(d[i] | s[i]); break;
            case kAnd: d[i] = uint8_t(d[i] & s[i]); break;
            case kXor: d[i] = uint8_t(d[i] ^ s[i]); break;
            case kCopy: d[i] = s[i]; break;
            case kNand: d[i] = uint8_t(~(d[i] & s[i])); break;
            case kNor: d[i] = uint8_t(~(d[i] | s[i])); break;
            case kCopyNot: d[i] = uint8_t(~s[i]); break;
            case kXnor: d[i] = uint8_t(~(d[i] ^ s[i])); break;
            default: return;
        }
    }
}
}  // namespace

void Raster::plane(uint16_t p) {
    namespace gc = platform::video::gc;
    namespace seq = platform::video::seq;
    platform::PortBus& ports = machine_.ports();
    set_register(ports, kGraphicsIndexPort, gc::kMode, 0x00);
    // The two registers take the plane in different forms: a number for reads, a bit mask for
    // writes. With p = 6 the plane is 2, so read map select gets 2 and the map mask gets 4. Both
    // must agree, because insertrow reads a byte and writes it back.
    set_register(ports, kGraphicsIndexPort, gc::kReadMapSelect, uint8_t(p & 3));
    set_register(ports, kSequencerIndexPort, seq::kMapMask, uint8_t(1 << (p & 3)));
}

Image Raster::read_image(uint32_t pid_address) {
    const store::Pid pid = store::Pid::read(machine_.memory(), pid_address);
    std::array<uint8_t, image_layout::kDescriptorSize> bytes{};
    const uint16_t size = heap_.objsize(pid);
    // The size limit keeps a longer object from overrunning the local array; a shorter one leaves
    // the zeros set above in place.
    heap_.read_host(pid, 0, bytes.data(), std::min<uint16_t>(size, image_layout::kDescriptorSize));
    return Image::from_descriptor(bytes.data());
}

void Raster::rasterop(int16_t code, uint32_t source, uint32_t destination) {
    // 1. Both descriptors, into copies.
    const Image s = read_image(source);
    const Image d = read_image(destination);
    rasterop(code, s, d);
}

void Raster::rasterop(int16_t code, Image s, Image d) {
    // 2. Both copies take the smaller width and the smaller height.
    const int64_t width = std::min({s.width, d.width, kMaxColumns});
    const int64_t height = std::min({s.height, d.height, kMaxRows});
    s.width = d.width = width;
    s.height = d.height = height;
    // 3.
    rastersplit(s, d, code);
}

void Raster::rastersplit(Image s, Image d, int16_t code) {
    // 1.
    d.width = std::min(s.width, d.width);
    d.height = std::min(s.height, d.height);
    if (d.width <= 0 || d.height <= 0) return;
    // 2., 3.
    const int64_t n = bytes_per_row(d.width) * d.height;
    // Example: 100 pixels take 13 bytes, so 200 rows need 2600. Halving gives 100 rows (1300
    // bytes), then 50 rows (650 bytes), which fit.
    if (n <= kBufferBytes) {
        rasterblock(s, d, code);
        return;
    }
    if (d.height == 1) {
        // A row that no halving makes fit: pieces of 8000 pixels.
        const int64_t width = d.width;
        // kPieceWidth is a multiple of 8, so each piece starts at the same bit offset as the row
        // and fills the buffer exactly. A width of 20000 is done as 8000, 8000 and 4000.
        for (int64_t left = 0; left < width; left += kPieceWidth) {
            Image sp = s, dp = d;
            sp.x += left, dp.x += left;
            sp.width = dp.width = std::min(kPieceWidth, width - left);
            rasterblock(sp, dp, code);
        }
        return;
    }
    // 4. The top half, then the rest.
    const int64_t s_height = s.height, d_height = d.height;
    // At least two rows remain here, so both halves are non-empty and the recursion ends. An odd
    // height puts the extra row in the second half: 5 becomes 2 and 3.
    const int64_t half = s_height / 2;
    s.height = half;
    rastersplit(s, d, code);
    s.y += half;
    d.y += half;
    s.height = s_height - half;
    d.height = d_height - half;
    rastersplit(s, d, code);
}

void Raster::rasterblock(const Image& s, const Image& d, int16_t code) {
    const int64_t w = d.width, h = d.height;
    if (w <= 0 || h <= 0) return;
    // 1.
    const int64_t b = bytes_per_row(w);
    // 2. Copy and copy-not do not need the destination's old bits.
    const bool keeps_destination = code != kCopy && code != kCopyNot;
    // The whole block is gathered before any of it is written, so where source and destination
    // overlap within a block, the source is still read unchanged.
    for (int64_t r = 0; r < h; ++r) {
        if (keeps_destination)
            extractrow(rowaddress(d, d.y + r), destination_buffer_.data() + r * b, d.x, w);
        extractrow(rowaddress(s, s.y + r), source_buffer_.data() + r * b, s.x, w);
    }
    // 3.
    combine(destination_buffer_.data(), source_buffer_.data(), h * b, code);
    // 4.
    for (int64_t r = 0; r < h; ++r)
        insertrow(destination_buffer_.data() + r * b, rowaddress(d, d.y + r), d.x, w);
}

Raster::Row Raster::rowaddress(const Image& image, int64_t row) {
    // The product is formed in 64 bits, so an object row beyond 64 KiB keeps its true position and
    // fails the range test in get and put instead of wrapping onto other pixels.
    const int64_t start = int64_t(uint16_t(row)) * image.row_size;
    Row at;
    if (image.on_screen) {
        plane(image.plane);
        at.on_screen = true;
        // Row 900 of an 80-byte-wide image starts at 72000, which wraps to 6464.
        at.start = int64_t(uint16_t(start));  // the low 16 bits of the product
        at.pixels = kPlaneWindow;
        return at;
    }
    at.start = start;
    at.pixels = heap_.objlinear(image.bitmap) + image_layout::kFirstPixelByte;
    // An object shorter than the pixel offset gives a negative count, so every access to it fails
    // the range test.
    at.count = int64_t(heap_.objsize(image.bitmap)) - image_layout::kFirstPixelByte;
    return at;
}

uint8_t Raster::get(const Row& row, int64_t at) {
    if (row.on_screen) return machine_.memory().read8(row.pixels + uint16_t(row.start + at));
    const int64_t i = row.start + at;
    return i >= 0 && i < row.count ? machine_.memory().read8(row.pixels + uint32_t(i)) : 0;
}

void Raster::put(const Row& row, int64_t at, uint8_t value) {
    if (row.on_screen) {
        machine_.memory().write8(row.pixels + uint16_t(row.start + at), value);
        return;
    }
    const int64_t i = row.start + at;
    if (i >= 0 && i < row.count) machine_.memory().write8(row.pixels + uint32_t(i), value);
}

// Example: x = 13 gives q = 1 and s = 3, so a buffer byte takes the low 3 bits of one byte and the
// top 5 of the next. At x mod 8 = 0 the shift is 8 and the second byte drops out. The shift and
// mask also round a negative x downwards: -3 gives q = -1 and bit 5.
void Raster::extractrow(const Row& row, uint8_t* buffer, int64_t x, int64_t width) {
    // q = the row's byte x div 8, s = 8 - x mod 8: buffer byte i is bits s
    // to s + 7 of q[i] * 256 + q[i + 1].
    const int64_t q = x >> 3;
    const int s = 8 - int(x & 7);
    const int64_t b = bytes_per_row(width);
    for (int64_t i = 0; i < b; ++i) {
        const unsigned v = unsigned(get(row, q + i)) << 8 | get(row, q + i + 1);
        buffer[i] = uint8_t(v >> s);
    }
}

void Raster::insertrow(const uint8_t* buffer, const Row& row, int64_t x, int64_t width) {
    const int64_t q = x >> 3;
    const int s = 8 - int(x & 7);
    const int64_t f = width / 8;
    const int m = int(width % 8);
    // Replaces only the bits set in keep_out. Consecutive calls share a row byte, so each must
    // read it again to keep what the previous call stored there.
    auto merge = [&](int64_t i, unsigned keep_out) {
        unsigned v = unsigned(get(row, q + i)) << 8 | get(row, q + i + 1);
        v = (v & ~keep_out) | ((unsigned(buffer[i]) << s) & keep_out);
        put(row, q + i, uint8_t(v >> 8));
        put(row, q + i + 1, uint8_t(v));
    };
    // 1. Whole bytes.
    for (int64_t i = 0; i < f; ++i) merge(i, 0xFFu << s);
    // 2. The top m bits of the last byte.
    if (m != 0) merge(f, (0xFF00u >> m & 0xFFu) << s);
}

}  // namespace display
