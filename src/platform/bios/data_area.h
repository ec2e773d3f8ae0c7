// The BIOS data area at 0040:0000 as a PC keeps it: the offsets programs
// read, and accessors over emulated memory.
#pragma once

#include <cstdint>

#include "platform/memory.h"

namespace platform::bios {

constexpr uint16_t kDataSegment = 0x0040;

namespace bda {
constexpr uint16_t kEquipment = 0x10;        // word: installed equipment
constexpr uint16_t kMemoryKb = 0x13;         // word: conventional memory in KiB
constexpr uint16_t kKeyboardFlags = 0x17;    // byte: shift states
constexpr uint16_t kKeyBufferHead = 0x1A;    // word: offset of the next key
constexpr uint16_t kKeyBufferTail = 0x1C;    // word: offset of the free slot
constexpr uint16_t kKeyBuffer = 0x1E;        // 16 words
constexpr uint16_t kKeyBufferEnd = 0x3E;
constexpr uint16_t kVideoMode = 0x49;        // byte
constexpr uint16_t kColumns = 0x4A;          // word
constexpr uint16_t kPageSize = 0x4C;         // word: bytes a page
constexpr uint16_t kPageOffset = 0x4E;       // word: start of the active page
constexpr uint16_t kCursorPositions = 0x50;  // 8 words: column low, row high
constexpr uint16_t kCursorShape = 0x60;      // word: end line low, start line high
constexpr uint16_t kActivePage = 0x62;       // byte
constexpr uint16_t kCrtcBase = 0x63;         // word: 3D4h colour, 3B4h mono
constexpr uint16_t kModeControl = 0x65;      // byte: the CGA mode register value
constexpr uint16_t kPalette = 0x66;          // byte: the CGA colour register value
constexpr uint16_t kTicks = 0x6C;            // dword: ticks since midnight
constexpr uint16_t kMidnight = 0x70;         // byte: the day rolled over
constexpr uint16_t kRowsMinusOne = 0x84;     // byte
constexpr uint16_t kCharHeight = 0x85;       // word: scan lines a character
constexpr uint16_t kVideoControl = 0x87;     // byte: bit 7 memory kept at the last mode set
constexpr uint16_t kVideoSwitches = 0x88;    // byte
constexpr uint16_t kVgaFlags = 0x89;         // byte
}  // namespace bda

// Equipment word bits.
constexpr uint16_t kEquipMouse = 0x0004;
constexpr uint16_t kEquipVideoColor80 = 0x0020;
constexpr uint16_t kEquipVideoMono = 0x0030;

class DataArea {
public:
    explicit DataArea(Memory& memory) : m_(memory) {}

    uint8_t byte(uint16_t off) const { return m_.read8(kDataSegment, off); }
    uint16_t word(uint16_t off) const { return m_.read16(kDataSegment, off); }
    uint32_t dword(uint16_t off) const { return m_.read32(kDataSegment, off); }
    void set_byte(uint16_t off, uint8_t v) { m_.write8(kDataSegment, off, v); }
    void set_word(uint16_t off, uint16_t v) { m_.write16(kDataSegment, off, v); }
    void set_dword(uint16_t off, uint32_t v) { m_.write32(kDataSegment, off, v); }

    uint8_t video_mode() const { return byte(bda::kVideoMode); }
    uint16_t columns() const { return word(bda::kColumns); }
    uint8_t rows() const { return uint8_t(byte(bda::kRowsMinusOne) + 1); }
    uint8_t active_page() const { return byte(bda::kActivePage); }
    uint16_t page_offset() const { return word(bda::kPageOffset); }
    uint16_t page_size() const { return word(bda::kPageSize); }

    // Cursor of a page: column and row.
    uint8_t cursor_column(uint8_t page) const { return byte(uint16_t(bda::kCursorPositions + 2 * (page & 7))); }
    uint8_t cursor_row(uint8_t page) const { return byte(uint16_t(bda::kCursorPositions + 2 * (page & 7) + 1)); }
    void set_cursor(uint8_t page, uint8_t column, uint8_t row) {
        set_word(uint16_t(bda::kCursorPositions + 2 * (page & 7)), uint16_t(column | (row << 8)));
    }

private:
    Memory& m_;
};

}  // namespace platform::bios
