// The table of video modes.
#include "platform/video/modes.h"

namespace platform::video {
namespace {

// Describes the layout of each supported video mode and finds it by number. find_mode searches the
// rows in order and returns a pointer into this constant table, so the result stays valid and must
// not be freed. In text rows the bytes per line count two bytes a character (80 columns, 160
// bytes).
constexpr ModeInfo kModes[] = {
    // no  kind                width height cols rows segment bytes/line page  pages ch  mono
    {0x00, ModeKind::Text,      320, 200, 40, 25, 0xB800,  80, 0x0800, 8, 16, false},
    {0x01, ModeKind::Text,      320, 200, 40, 25, 0xB800,  80, 0x0800, 8, 16, false},
    {0x02, ModeKind::Text,      640, 200, 80, 25, 0xB800, 160, 0x1000, 8, 16, false},
    {0x03, ModeKind::Text,      640, 200, 80, 25, 0xB800, 160, 0x1000, 8, 16, false},
    {0x04, ModeKind::Cga4,      320, 200, 40, 25, 0xB800,  80, 0x4000, 1,  8, false},
    {0x05, ModeKind::Cga4,      320, 200, 40, 25, 0xB800,  80, 0x4000, 1,  8, false},
    {0x06, ModeKind::Cga2,      640, 200, 80, 25, 0xB800,  80, 0x4000, 1,  8, false},
    {0x07, ModeKind::Text,      640, 200, 80, 25, 0xB000, 160, 0x1000, 8, 16, true},
    {0x0D, ModeKind::Planar16,  320, 200, 40, 25, 0xA000,  40, 0x2000, 8,  8, false},
    {0x0E, ModeKind::Planar16,  640, 200, 80, 25, 0xA000,  80, 0x4000, 4,  8, false},
    {0x10, ModeKind::Planar16,  640, 350, 80, 25, 0xA000,  80, 0x8000, 2, 14, false},
    {0x12, ModeKind::Planar16,  640, 480, 80, 30, 0xA000,  80, 0xA000, 1, 16, false},
    {0x13, ModeKind::Linear256, 320, 200, 40, 25, 0xA000, 320, 0xFA00, 1,  8, false},
};

}  // namespace

const ModeInfo* find_mode(uint8_t number) {
    // Bit 7 of a BIOS mode number asks to keep display memory and is no part of the mode: 83h
    // finds mode 03h.
    number &= 0x7F;
    for (const ModeInfo& m : kModes)
        if (m.number == number) return &m;
    // Numbers without a row, such as 08h, end here, so callers must check the result.
    return nullptr;
}

}  // namespace platform::video
