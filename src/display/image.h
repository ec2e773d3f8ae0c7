// The image descriptor: the first 60 bytes of an image object's data, a
// view onto a rectangle of one-bit pixels held in a bitmap object or in
// one bit plane of the EGA/VGA display memory. Little-endian; the 4-byte
// fields are signed.
//
//   offset  size  field
//    0      16    (the object's class descriptor; not used here)
//   16      16    bitmap: PID of a byte vector whose pixel bytes start at
//                 its data byte 4
//   32       4    on screen: 0, the rows lie in the bitmap; else in the
//                 EGA/VGA memory at A000h:0000 in the plane below
//   36       4    row size: bytes from one row's start to the next's
//   40       4    x: pixel column of the left edge within the rows
//   44       4    y: the first row (its low 16 bits are used)
//   48       4    width, in pixels
//   52       4    height, in rows
//   56       4    plane (its low two bits), for an image on screen
//
// Within a row, pixel column c is bit 7 - (c mod 8) of byte c div 8.
#pragma once

#include <cstdint>

#include "base/little_endian.h"
#include "store/pids/pid.h"

namespace display {

namespace image_layout {
constexpr uint16_t kBitmap = 16;
constexpr uint16_t kOnScreen = 32;
constexpr uint16_t kRowSize = 36;
constexpr uint16_t kX = 40;
constexpr uint16_t kY = 44;
constexpr uint16_t kWidth = 48;
constexpr uint16_t kHeight = 52;
constexpr uint16_t kPlane = 56;
constexpr uint16_t kDescriptorSize = 60;
// A bitmap's pixel bytes follow its vector's lower bound.
constexpr uint16_t kFirstPixelByte = 4;
}  // namespace image_layout

// A descriptor as the raster operations work on it: the fields widened to
// 64 bits, so moving a copy down or right never overflows.
struct Image {
    store::Pid bitmap;
    bool on_screen = false;
    int64_t row_size = 0, x = 0, y = 0, width = 0, height = 0;
    uint8_t plane = 0;

    static Image from_descriptor(const uint8_t* bytes) {
        using namespace image_layout;
        auto field = [&](uint16_t at) { return int64_t(int32_t(base::get_le(bytes + at, 4))); };
        Image image;
        image.bitmap = store::Pid::from(bytes + kBitmap);
        image.on_screen = field(kOnScreen) != 0;
        image.row_size = field(kRowSize);
        image.x = field(kX);
        image.y = field(kY);
        image.width = field(kWidth);
        image.height = field(kHeight);
        image.plane = uint8_t(field(kPlane) & 3);
        return image;
    }
};

}  // namespace display
