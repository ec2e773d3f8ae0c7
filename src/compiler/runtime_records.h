// The run-time system's records that compiled code makes or reads byte by
// byte: images (whose descriptor the raster operations read), tables (whose
// buckets and chains `for k in t` walks) and the value slots of table
// entries. They are the run-time system's stored formats; the compiler
// includes nothing of the run-time system, so it keeps these constants of
// its own, and the .b programs of images and tables, run by the run-time
// system, are the proof that both agree.
#pragma once

#include <array>
#include <cstdint>

namespace compiler::image_class {

// An image is a structure of this class: two 16-byte cells (the descriptor
// and the bitmap's PID) and seven 4-byte cells, 60 bytes, named "Image".
constexpr std::array<uint8_t, 16> kDescriptor = {2, 0, 7, 5, 'I', 'm', 'a', 'g', 'e', 0, 0, 0, 0, 0, 0, 0};
// Its fields, from byte 0 of the structure; the 4-byte ones are signed
// 32-bit values.
constexpr uint16_t kBitmap = 16;    // PID of a vector whose pixel bytes start at its data byte 4
constexpr uint16_t kOnScreen = 32;  // 0: the rows lie in the bitmap; else in an EGA/VGA plane
constexpr uint16_t kRowSize = 36;
constexpr uint16_t kX = 40;
constexpr uint16_t kY = 44;
constexpr uint16_t kWidth = 48;
constexpr uint16_t kHeight = 52;
constexpr uint16_t kPlane = 56;
// screenimage(p): a whole plane of the EGA/VGA screen in mode 10h.
constexpr uint16_t kScreenWidth = 640;
constexpr uint16_t kScreenHeight = 350;
constexpr uint16_t kScreenRowSize = 80;
// image(w, h): its bitmap is a vector of ints (two pixel bytes an element)
// of at most 30000 bytes, the heap's largest object.
constexpr uint16_t kMaxPixelBytes = 29996;

}  // namespace compiler::image_class

namespace compiler::table_records {

// A table: a structure of class Table(**pn, its bucket array at 16.
constexpr std::array<uint8_t, 16> kTableDescriptor = {3,   0,   1,   10,  'T', 'a', 'b', 'l',
                                                      'e', '(', '*', '*', 'p', 'n', 't', 0};
constexpr uint16_t kBuckets = 16;
// The bucket array is a pointer vector of rows, each a pointer vector of
// chain heads; an entry is a structure of class Tabent(stri.
constexpr std::array<uint8_t, 16> kEntryDescriptor = {4,   0,   1,   12,  'T', 'a', 'b', 'e',
                                                      'n', 't', '(', 's', 't', 'r', 'i', 0};
constexpr uint16_t kKey = 16;
constexpr uint16_t kNext = 32;

}  // namespace compiler::table_records

namespace compiler::value_slot {

// A table entry's 16-byte value slot. An object is its PID; an int (bool,
// file) and a real are slots with a kind byte at byte 0, the value at the
// slot's high end; all zero would remove the entry, so nil is stored as a
// slot of a kind of the compiler's own and read back as nil.
constexpr uint16_t kBytes = 16;
constexpr uint8_t kIntegerKind = 0x01;  // the int in bytes 14..15
constexpr uint8_t kRealKind = 0x02;     // the double in bytes 8..15
constexpr uint8_t kNilKind = 0x03;      // an entry that holds nil: byte 0, the rest zero
constexpr uint16_t kInteger = 14;
constexpr uint16_t kReal = 8;

}  // namespace compiler::value_slot
