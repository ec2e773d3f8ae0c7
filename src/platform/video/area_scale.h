// Scaling a picture to another size by area averaging: each new pixel is
// the mean of the source area it covers, each source pixel weighted by the
// part of it that lies inside. A uniform area keeps its exact colour.
#pragma once

#include "platform/video/screen.h"

namespace platform::video {

// The picture at width x height (both at least 1), larger or smaller.
Image scale_by_area(const Image& source, int width, int height);

}  // namespace platform::video
