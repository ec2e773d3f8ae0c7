// The mouse driver's cursor as the front ends draw it over what the screen
// shows (never into display memory, so snapshots show the program's own
// picture): in text modes the cell under it with its attribute's colours
// inverted (attribute XOR 77h, a driver's usual text cursor), in graphics
// modes an arrow whose tip is the cursor's pixel.
#pragma once

#include "platform/video/screen.h"

namespace platform::video {

void draw_mouse_pointer(TextScreen& screen, const MouseCursor& mouse);
void draw_mouse_pointer(Image& picture, const MouseCursor& mouse);

}  // namespace platform::video
