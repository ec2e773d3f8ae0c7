// Raster operations against a pixel-by-pixel model of their definition:
// random images in objects (regions that fit the buffers, regions halved by
// rows, rows cut off by the end of their bitmap), whole screens in the
// EGA/VGA planes, rows wider than the buffers, and what lies around a
// bitmap left alone.
#include "display/raster.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/video/vga.h"
#include "support/heap_fixture.h"

namespace display::testing {
namespace {

// One image as the model sees it: its store's bytes and where it lies.
struct Model {
    std::vector<uint8_t>* store;
    bool on_screen;
    Image image;

    // The byte of pixel column c of region row r, or -1 where the store
    // has none.
    int64_t byte_of(int64_t r, int64_t c) const {
        const int64_t start = int64_t(uint16_t(image.y + r)) * image.row_size;
        const int64_t column = image.x + c;
        const int64_t byte = (column >> 3);
        if (on_screen) return uint16_t(uint16_t(start) + byte);
        const int64_t i = start + byte;
        return i >= 0 && i < int64_t(store->size()) ? i : -1;
    }
    int bit_of(int64_t c) const { return 7 - int((image.x + c) & 7); }
    bool get(int64_t r, int64_t c) const {
        const int64_t b = byte_of(r, c);
        return b >= 0 && (((*store)[size_t(b)] >> bit_of(c)) & 1);
    }
    void set(int64_t r, int64_t c, bool on) {
        const int64_t b = byte_of(r, c);
        if (b < 0) return;
        uint8_t& v = (*store)[size_t(b)];
        v = on ? uint8_t(v | 1 << bit_of(c)) : uint8_t(v & ~(1 << bit_of(c)));
    }
};

bool apply(int16_t code, bool d, bool s) {
    switch (code) {
        case 0: return d || s;
        case 1: return d && s;
        case 2: return d != s;
        case 3: return s;
        case 4: return !(d && s);
        case 5: return !(d || s);
        case 6: return !s;
        case 7: return d == s;
        default: return d;
    }
}

void model_rasterop(int16_t code, const Model& s, Model& d) {
    const int64_t w = std::min(s.image.width, d.image.width), h = std::min(s.image.height, d.image.height);
    for (int64_t r = 0; r < h; ++r)
        for (int64_t c = 0; c < w; ++c) d.set(r, c, apply(code, d.get(r, c), s.get(r, c)));
}

class RasterTest : public test_support::HeapTest {
protected:
    RasterTest() { vga.attach(machine->memory(), machine->ports()); }

    // A bitmap object with `pixels` as its pixel bytes, its PID at cell(i)
    // and on the stack, where the collector finds it.
    store::Pid bitmap(int i, const std::vector<uint8_t>& pixels) {
        const store::Pid p = make(i, uint16_t(pixels.size() + image_layout::kFirstPixelByte));
        push_pid(p);
        if (!pixels.empty())
            heap.write_host(p, image_layout::kFirstPixelByte, pixels.data(), uint16_t(pixels.size()));
        return p;
    }
    std::vector<uint8_t> pixels_of(const store::Pid& p) {
        std::vector<uint8_t> v(heap.objsize(p) - image_layout::kFirstPixelByte);
        heap.read_host(p, image_layout::kFirstPixelByte, v.data(), uint16_t(v.size()));
        return v;
    }
    // The bytes in memory from the end of the object on.
    std::vector<uint8_t> after(const store::Pid& p, size_t n) {
        std::vector<uint8_t> v(n);
        const uint32_t end = heap.objlinear(p) + heap.objsize(p);
        for (size_t i = 0; i < n; ++i) v[i] = mem().read8(end + uint32_t(i));
        return v;
    }
    std::vector<uint8_t> plane(int p) { return {vga.plane(p), vga.plane(p) + platform::video::kPlaneSize}; }

    platform::video::Vga vga;
    Raster raster{*machine, heap};
};

Image image(const store::Pid& bitmap, int64_t row_size, int64_t x, int64_t y, int64_t w, int64_t h) {
    Image i;
    i.bitmap = bitmap;
    i.row_size = row_size, i.x = x, i.y = y, i.width = w, i.height = h;
    return i;
}

Image on_screen(uint8_t plane, int64_t row_size, int64_t x, int64_t y, int64_t w, int64_t h) {
    Image i = image({}, row_size, x, y, w, h);
    i.on_screen = true;
    i.plane = plane;
    return i;
}

TEST_F(RasterTest, EachCodeOnOnePixelPair) {
    // Destination bits 1100, source bits 1010 in the top four pixels.
    const uint8_t want[] = {0xE0, 0x80, 0x60, 0xA0, 0x70, 0x10, 0x50, 0x90, 0xC0, 0xC0};
    for (int16_t code = 0; code <= 9; ++code) {
        const store::Pid s = bitmap(0, {0xA0}), d = bitmap(1, {0xC0});
        raster.rasterop(code, image(s, 1, 0, 0, 4, 1), image(d, 1, 0, 0, 4, 1));
        EXPECT_EQ(pixels_of(d)[0], want[code]) << "code " << code;
    }
}

TEST_F(RasterTest, RandomImagesInObjectsMatchTheModel) {
    std::mt19937 random(1234);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    int compared = 0;
    for (int round = 0; round < 400; ++round) {
        machine->cpu().set(platform::cpu::SP, kStackStart);  // last round's objects may go
        std::vector<uint8_t> sp(size_t(pick(0, 2500))), dp(size_t(pick(0, 2500)));
        for (auto& b : sp) b = uint8_t(pick(0, 255));
        for (auto& b : dp) b = uint8_t(pick(0, 255));
        const store::Pid s = bitmap(0, sp), d = bitmap(1, dp);
        const Image si = image(s, pick(-2, 120), pick(-20, 200), pick(-3, 40), pick(-2, 600), pick(-2, 70));
        const Image di = image(d, pick(-2, 120), pick(-20, 200), pick(-3, 40), pick(-2, 600), pick(-2, 70));
        const int16_t code = int16_t(pick(-1, 8));
        const std::vector<uint8_t> beyond = after(d, 64);

        raster.rasterop(code, si, di);
        ASSERT_EQ(pixels_of(s), sp) << "round " << round;
        ASSERT_EQ(after(d, 64), beyond) << "round " << round;
        // Where the destination's rows share bytes, the order of the rows
        // decides the result, which the model does not follow.
        const int64_t w = std::min(si.width, di.width), h = std::min(si.height, di.height);
        const int64_t span = ((di.x + w - 1) >> 3) - (di.x >> 3) + 1;
        if (h > 1 && std::abs(di.row_size) < span) continue;
        Model ms{&sp, false, si}, md{&dp, false, di};
        model_rasterop(code, ms, md);
        ASSERT_EQ(pixels_of(d), dp) << "round " << round;
        ++compared;
    }
    EXPECT_GT(compared, 200);
}

TEST_F(RasterTest, WholeHerculesSizedScreensInPiecesEqualOnePass) {
    // 720 x 348 pixels, 90 x 348 bytes: halved by rows down to pieces of at
    // most 1000 bytes; the result is the single pass of the model.
    std::mt19937 random(99);
    for (int p = 0; p < 4; ++p)
        for (uint32_t i = 0; i < platform::video::kPlaneSize; ++i) vga.plane(p)[i] = uint8_t(random());
    std::vector<uint8_t> p0 = plane(0), p1 = plane(1);
    const Image s = on_screen(0, 90, 0, 0, 720, 348), d = on_screen(5, 90, 3, 0, 720, 348);
    raster.rasterop(raster::kXnor, s, d);
    Model ms{&p0, true, s}, md{&p1, true, d};
    model_rasterop(raster::kXnor, ms, md);
    EXPECT_EQ(plane(1), p1);
    EXPECT_EQ(plane(0), p0);
    // The last selection stays: plane 1, the destination's.
    EXPECT_EQ(vga.read_map_select(), 1);
    EXPECT_EQ(vga.map_mask(), 0x02);
}

TEST_F(RasterTest, RowsWiderThanTheBuffersGoInPieces) {
    // 10000 pixels a row (1250 bytes), three rows, at odd bit offsets.
    std::mt19937 random(7);
    std::vector<uint8_t> sp(3 * 1260), dp(3 * 1260);
    for (auto& b : sp) b = uint8_t(random());
    for (auto& b : dp) b = uint8_t(random());
    const store::Pid s = bitmap(0, sp), d = bitmap(1, dp);
    const Image si = image(s, 1260, 5, 0, 10000, 3), di = image(d, 1260, 11, 0, 10003, 3);
    raster.rasterop(raster::kXor, si, di);
    Model ms{&sp, false, si}, md{&dp, false, di};
    model_rasterop(raster::kXor, ms, md);
    EXPECT_EQ(pixels_of(d), dp);
}

TEST_F(RasterTest, ScreenRowsPastTheWindowGoOnAtItsStart) {
    // Row 820 of 80 bytes starts at 65600: offset 64 of the plane.
    const store::Pid s = bitmap(0, {0xFF, 0xFF});
    raster.rasterop(raster::kCopy, image(s, 2, 0, 0, 16, 1), on_screen(2, 80, 0, 820, 16, 1));
    EXPECT_EQ(vga.plane(2)[64], 0xFF);
    EXPECT_EQ(vga.plane(2)[65], 0xFF);
    EXPECT_EQ(vga.plane(2)[66], 0x00);
}

TEST_F(RasterTest, ObjectRowsBeyondTheBitmapAreNotThere) {
    // Rows past 64 KiB and past the end read as zero and are not written.
    const store::Pid s = bitmap(0, {0xF0, 0x0F}), d = bitmap(1, {0x11, 0x22});
    const std::vector<uint8_t> beyond = after(d, 64);
    raster.rasterop(raster::kCopyNot, image(s, 1, 0, 0, 8, 2), image(d, 40000, 0, 0, 8, 2));
    EXPECT_EQ(pixels_of(d), (std::vector<uint8_t>{0x0F, 0x22}));
    raster.rasterop(raster::kOr, image(s, 1000, 0, 0, 8, 1), image(d, 1, 0, 0, 8, 2));
    EXPECT_EQ(pixels_of(d), (std::vector<uint8_t>{0xFF, 0x22}));  // the source's row 1 is not there
    EXPECT_EQ(after(d, 64), beyond);
}

TEST_F(RasterTest, ImageObjectsShorterThanADescriptorReadAsZeroBeyondTheirEnd) {
    const store::Pid bits = bitmap(0, {0x00, 0x00});
    // A 40-byte "image" whose width and height lie beyond its end: empty.
    const store::Pid short_image = make(2, 40, true);
    push_pid(short_image);
    heap.write_host(short_image, image_layout::kBitmap, bits.bytes.data(), 16);
    const store::Pid s = bitmap(3, {0xFF, 0xFF});
    const store::Pid full = make(4, image_layout::kDescriptorSize, true);
    push_pid(full);
    uint8_t descriptor[image_layout::kDescriptorSize] = {};
    std::copy(s.bytes.begin(), s.bytes.end(), descriptor + image_layout::kBitmap);
    descriptor[image_layout::kRowSize] = 2;
    descriptor[image_layout::kWidth] = 16;
    descriptor[image_layout::kHeight] = 1;
    heap.write_host(full, 0, descriptor, sizeof descriptor);
    raster.rasterop(raster::kCopy, cell(4), cell(2));
    EXPECT_EQ(pixels_of(bits), (std::vector<uint8_t>{0x00, 0x00}));
}

}  // namespace
}  // namespace display::testing
