// Raster operations: a source image combined into a destination image,
// pixel by pixel, with one of eight logical operations, over a rectangle
// as wide as the narrower and as high as the lower of the two, from the
// first pixel of the first row of each; and the selection of the EGA/VGA
// bit plane that display-memory reads and writes address.
//
// Working storage is two buffers of 1000 bytes. A region of more bytes is
// halved by rows until each piece fits; a single row of more than 1000
// bytes (wider than 8000 pixels) is done in pieces of 8000 pixels, left to
// right. Rows move through the buffers as byte streams, each buffer byte
// taken from two neighbouring bytes of the row, so any bit offset costs
// the same.
//
// Where the pixels are: the row r of an image starts at byte
// (y + r) x row size of its store (the row number's low 16 bits, taken as
// unsigned), pixel column c at byte c div 8 after it.
// - On screen the store is the 64 KiB plane window at A000h, offsets
//   counted in 16 bits as 8086 addressing does: a row that runs past the
//   end of the window goes on at its start. Nothing outside display memory
//   is ever reached.
// - In an object the store is the bitmap's pixel bytes (its data from
//   byte 4 to its end). A byte the arithmetic places before them or past
//   the end is not part of the image: it reads as zero and is never
//   written. So rows that run past the bitmap's end or past 64 KiB are cut
//   off there, and nothing outside the object is read or written.
// Regions are cut to 65536 rows and 524288 columns: rows and columns
// beyond those would revisit the same bytes of any store.
//
// Bitmap PIDs are held here only in the descriptors' copies. Fetching a
// bitmap's address can bring it in from the store, which may collect; the
// bitmaps stay reachable through their image objects, whose PIDs lie in
// the caller's parameter block, and every address is fetched afresh for
// each row and used before the next fetch.
#pragma once

#include <array>
#include <cstdint>

#include "display/image.h"
#include "objects/heap.h"
#include "platform/machine.h"

namespace display {

namespace raster {
constexpr int kBufferBytes = 1000;
constexpr int64_t kPieceWidth = 8 * kBufferBytes;
constexpr int64_t kMaxRows = 0x10000;
constexpr int64_t kMaxColumns = 8 * 0x10000;
constexpr uint32_t kPlaneWindow = 0xA0000;

// The operation codes (D destination bit, S source bit); any other code
// leaves the destination as it was.
enum Code : int16_t {
    kOr = 0,         // D OR S
    kAnd = 1,        // D AND S
    kXor = 2,        // D XOR S
    kCopy = 3,       // S
    kNand = 4,       // NOT (D AND S)
    kNor = 5,        // NOT (D OR S)
    kCopyNot = 6,    // NOT S
    kXnor = 7,       // NOT (D XOR S)
};
}  // namespace raster

class Raster {
public:
    Raster(platform::Machine& machine, objects::Heap& heap) : machine_(machine), heap_(heap) {}
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    // The images whose PIDs lie at the linear addresses `source` and
    // `destination`. An image object shorter than a descriptor reads as
    // zero beyond its end (an empty image, where the width is missing).
    void rasterop(int16_t code, uint32_t source, uint32_t destination);
    void rasterop(int16_t code, Image source, Image destination);

    // Write mode 0 and read mode 0; reads from plane p AND 3; writes to
    // that plane only.
    void plane(uint16_t p);

private:
    // The first byte of one row of an image's store.
    struct Row {
        bool on_screen = false;
        int64_t start = 0;     // byte of the store where the row begins
        uint32_t pixels = 0;   // linear address of the store's byte 0
        int64_t count = 0;     // bytes of an object's store
    };

    Image read_image(uint32_t pid_address);
    void rastersplit(Image s, Image d, int16_t code);
    void rasterblock(const Image& s, const Image& d, int16_t code);
    Row rowaddress(const Image& image, int64_t row);
    uint8_t get(const Row& row, int64_t at);
    void put(const Row& row, int64_t at, uint8_t value);
    void extractrow(const Row& row, uint8_t* buffer, int64_t x, int64_t width);
    void insertrow(const uint8_t* buffer, const Row& row, int64_t x, int64_t width);

    platform::Machine& machine_;
    objects::Heap& heap_;
    std::array<uint8_t, raster::kBufferBytes> source_buffer_{};
    std::array<uint8_t, raster::kBufferBytes> destination_buffer_{};
};

}  // namespace display
