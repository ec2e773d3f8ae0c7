// The Hercules graphics card: 64 KiB of display memory at B000 (plain RAM,
// read by the renderers), the configuration switch (3BFh), display mode
// control (3B8h), CRT controller index and data (3B4h/3B5h) and the status
// port (3BAh). The mode control register chooses between 80x25 text and the
// interleaved 720x348 graphics page: 4 banks of 2000h bytes, 90 bytes a line.
#pragma once

#include <array>
#include <cstdint>

#include "platform/memory.h"
#include "platform/ports.h"

namespace platform::video {

namespace hgc {
constexpr uint16_t kCrtcIndexPort = 0x3B4;
constexpr uint16_t kCrtcDataPort = 0x3B5;
constexpr uint16_t kModePort = 0x3B8;
constexpr uint16_t kStatusPort = 0x3BA;
constexpr uint16_t kConfigPort = 0x3BF;

constexpr uint8_t kModeGraphics = 0x02;
constexpr uint8_t kModeDisplayOn = 0x08;
constexpr uint8_t kModeBlink = 0x20;
constexpr uint8_t kModePage1 = 0x80;
constexpr uint8_t kConfigAllowGraphics = 0x01;
constexpr uint8_t kConfigAllowPage1 = 0x02;

constexpr uint16_t kPage0Segment = 0xB000;
constexpr uint16_t kPage1Segment = 0xB800;
constexpr int kWidth = 720;
constexpr int kHeight = 348;
constexpr int kBytesPerLine = 90;
constexpr uint16_t kBankSize = 0x2000;
constexpr int kCrtcCount = 18;

// Byte offset of pixel row y, column x, within a graphics page.
constexpr uint16_t pixel_offset(int x, int y) {
    return uint16_t(kBankSize * (y & 3) + kBytesPerLine * (y >> 2) + (x >> 3));
}
}  // namespace hgc

class Hercules : public PortDevice {
public:
    void attach(PortBus& ports);

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;

    // Register values as last written.
    uint8_t config() const { return config_; }
    uint8_t mode_control() const { return mode_; }
    uint8_t crtc_index() const { return crtc_index_; }
    uint8_t crtc(uint8_t index) const { return index < hgc::kCrtcCount ? crtc_[index] : 0; }

    // What the card shows: graphics only when the configuration switch
    // allows it, page 1 only when the switch allows the second page.
    bool graphics_shown() const {
        return (mode_ & hgc::kModeGraphics) && (config_ & hgc::kConfigAllowGraphics);
    }
    bool display_on() const { return (mode_ & hgc::kModeDisplayOn) != 0; }
    uint16_t shown_segment() const {
        return ((mode_ & hgc::kModePage1) && (config_ & hgc::kConfigAllowPage1)) ? hgc::kPage1Segment
                                                                                 : hgc::kPage0Segment;
    }

private:
    uint8_t config_ = 0;
    uint8_t mode_ = hgc::kModeDisplayOn | hgc::kModeBlink;
    uint8_t crtc_index_ = 0;
    std::array<uint8_t, hgc::kCrtcCount> crtc_{};
    uint8_t status_toggle_ = 0;
};

}  // namespace platform::video
