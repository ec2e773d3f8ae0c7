// What the display works with, all owned by others: the PC (its memory,
// its ports and the running procedure's registers), the BIOS video
// services and the console operations of the platform's C library, the
// standard output stream, and the object heap that holds image bitmaps.
#pragma once

#include "base/streams.h"
#include "objects/heap.h"
#include "platform/bios/console_ops.h"
#include "platform/bios/video_services.h"
#include "platform/machine.h"

namespace display {

struct DisplayServices {
    platform::Machine& machine;
    platform::bios::VideoServices& video;
    platform::bios::ConsoleOps& console;
    base::OutputStream& standard_output;
    objects::Heap& heap;
};

}  // namespace display
