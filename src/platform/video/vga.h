// The EGA/VGA adapter: four 64 KiB bit planes behind the A000 window, the
// sequencer, graphics controller, attribute controller, CRT controller and
// colour registers (DAC), reached through ports 3C0h-3CFh, 3D4h/3D5h, 3DAh.
//
// Planar access follows the hardware: a read loads the four latches and
// returns plane data as the read mode says; a write combines the CPU byte,
// set/reset, the data rotate/function and the bit mask with the latches and
// stores the result in the planes the map mask enables. With chain-4 on
// (sequencer memory mode bit 3, as in mode 13h) the low two address bits
// choose the plane, which gives the linear 256-colour layout.
#pragma once

#include <array>
#include <cstdint>

#include "platform/memory.h"
#include "platform/ports.h"

namespace platform::video {

constexpr uint32_t kVgaWindowBegin = 0xA0000;
constexpr uint32_t kVgaWindowEnd = 0xB0000;
constexpr uint32_t kPlaneSize = 0x10000;

// Register indexes that programs and the BIOS use by name.
namespace seq {
constexpr uint8_t kMapMask = 2;
constexpr uint8_t kMemoryMode = 4;
constexpr uint8_t kChain4 = 0x08;
}  // namespace seq
namespace gc {
constexpr uint8_t kSetReset = 0;
constexpr uint8_t kEnableSetReset = 1;
constexpr uint8_t kColorCompare = 2;
constexpr uint8_t kDataRotate = 3;
constexpr uint8_t kReadMapSelect = 4;
constexpr uint8_t kMode = 5;
constexpr uint8_t kMisc = 6;
constexpr uint8_t kColorDontCare = 7;
constexpr uint8_t kBitMask = 8;
}  // namespace gc
namespace attr {
constexpr uint8_t kModeControl = 0x10;
constexpr uint8_t kOverscan = 0x11;
constexpr uint8_t kColorPlaneEnable = 0x12;
constexpr uint8_t kColorSelect = 0x14;
constexpr uint8_t kPaletteCount = 16;
}  // namespace attr

struct Rgb6 {  // a colour register: 6 bits each, as the DAC holds them
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb6&) const = default;
};

class Vga : public MemoryDevice, public PortDevice {
public:
    Vga();

    // Claims the A000 window and the adapter's ports.
    void attach(Memory& memory, PortBus& ports);
    // Claims only the A000 window and the sequencer's and graphics
    // controller's ports: the four planes as memory beside another display
    // adapter, which shows nothing of them.
    void attach_planes(Memory& memory, PortBus& ports);

    // MemoryDevice: addresses are linear, inside the A000 window.
    uint8_t read(uint32_t address) override;
    void write(uint32_t address, uint8_t value) override;

    // PortDevice.
    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;

    // What the BIOS and the display code see.
    uint8_t* plane(int p) { return planes_[p & 3].data(); }
    const uint8_t* plane(int p) const { return planes_[p & 3].data(); }
    uint8_t sequencer(uint8_t index) const { return seq_[index % kSeqCount]; }
    uint8_t graphics(uint8_t index) const { return gc_[index % kGcCount]; }
    uint8_t map_mask() const { return seq_[seq::kMapMask] & 0x0F; }
    uint8_t read_map_select() const { return gc_[gc::kReadMapSelect] & 3; }
    uint8_t crtc(uint8_t index) const { return crtc_[index % kCrtcCount]; }
    uint8_t attribute(uint8_t index) const { return attr_[index % kAttrCount]; }
    Rgb6 dac(uint8_t index) const { return dac_[index]; }

    // Direct register access for the BIOS (as its port writes would do).
    void set_sequencer(uint8_t index, uint8_t v) { seq_[index % kSeqCount] = v; }
    void set_graphics(uint8_t index, uint8_t v) { gc_[index % kGcCount] = v; }
    void set_crtc(uint8_t index, uint8_t v) { crtc_[index % kCrtcCount] = v; }
    void set_attribute(uint8_t index, uint8_t v) { attr_[index % kAttrCount] = v; }
    void set_dac(uint8_t index, Rgb6 c) { dac_[index] = {uint8_t(c.r & 63), uint8_t(c.g & 63), uint8_t(c.b & 63)}; }

    // The register state a mode set leaves: write mode 0, all planes
    // enabled, no set/reset, bit mask FFh; chain-4 as the mode needs it.
    void reset_registers(bool chain4);
    // Default palettes: 16-colour attribute palette and 64 EGA colours in the
    // DAC (for 16-colour modes), or the 256-colour table (mode 13h).
    void load_default_palette(bool colors256);
    void clear_planes();

    // Pixel colour index at plane address `offset`, bit `bit` (7 leftmost),
    // the planes read as one 4-bit number; used by renderers and the BIOS.
    uint8_t planar_pixel(uint32_t offset, int bit) const;

private:
    static constexpr int kSeqCount = 5;
    static constexpr int kGcCount = 9;
    static constexpr int kCrtcCount = 25;
    static constexpr int kAttrCount = 21;

    uint8_t alu(int plane, uint8_t value) const;

    std::array<std::array<uint8_t, kPlaneSize>, 4> planes_{};
    std::array<uint8_t, 4> latch_{};
    std::array<uint8_t, kSeqCount> seq_{};
    std::array<uint8_t, kGcCount> gc_{};
    std::array<uint8_t, kCrtcCount> crtc_{};
    std::array<uint8_t, kAttrCount> attr_{};
    std::array<Rgb6, 256> dac_{};
    uint8_t seq_index_ = 0, gc_index_ = 0, crtc_index_ = 0, attr_index_ = 0;
    bool attr_flip_ = false;  // false: next 3C0h write is an index
    uint8_t misc_output_ = 0x63;
    uint8_t dac_write_ = 0, dac_read_ = 0, dac_write_step_ = 0, dac_read_step_ = 0;
    uint8_t dac_pel_mask_ = 0xFF;
    uint8_t dac_state_ = 0;  // 3C7h read: 0 after a read index, 3 after a write index
    uint8_t status_toggle_ = 0;
};

}  // namespace platform::video
