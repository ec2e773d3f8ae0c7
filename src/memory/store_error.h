// The layer-3 fatal error routine. The memory block manager, the object
// heap and the object store end the program through it: its banner goes to
// standard error, then the run-time error routine reports "called from
// layer 3" and ends the program.
#pragma once

#include <string_view>

#include "control/fatal.h"
#include "memory/services.h"

namespace memory {

class StoreError {
public:
    StoreError(StdStreams& streams, control::Fatal& fatal) : streams_(streams), fatal_(fatal) {}

    [[noreturn]] void storeerror(std::string_view message);

private:
    StdStreams& streams_;
    control::Fatal& fatal_;
};

}  // namespace memory
