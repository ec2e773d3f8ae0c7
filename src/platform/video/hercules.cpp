// The Hercules card's ports.
#include "platform/video/hercules.h"

namespace platform::video {

void Hercules::attach(PortBus& ports) {
    ports.attach(hgc::kCrtcIndexPort, this);
    ports.attach(hgc::kCrtcDataPort, this);
    ports.attach(hgc::kModePort, this);
    ports.attach(hgc::kStatusPort, this);
    ports.attach(hgc::kConfigPort, this);
}

uint8_t Hercules::in8(uint16_t port) {
    switch (port) {
        case hgc::kCrtcIndexPort: return crtc_index_;
        case hgc::kCrtcDataPort: return crtc(crtc_index_);
        case hgc::kStatusPort:
            // Bit 7 (vertical retrace, inverted) and bit 0 (horizontal sync)
            // alternate, so detection and retrace wait loops end.
            status_toggle_ ^= 0x81;
            return status_toggle_;
        default: return 0xFF;  // the mode and configuration ports are write-only
    }
}

void Hercules::out8(uint16_t port, uint8_t value) {
    switch (port) {
        case hgc::kCrtcIndexPort: crtc_index_ = value; break;
        case hgc::kCrtcDataPort:
            if (crtc_index_ < hgc::kCrtcCount) crtc_[crtc_index_] = value;
            break;
        case hgc::kModePort: mode_ = value; break;
        case hgc::kConfigPort: config_ = value; break;
        default: break;
    }
}

}  // namespace platform::video
