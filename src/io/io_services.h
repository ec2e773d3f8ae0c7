// What the output, file and input procedures work with, all owned by other
// areas: the PC, the object heap and its string makers, the value
// operations (a string's upper bound and text form), the DOS file
// primitives, the standard streams and the host's command line.
#pragma once

#include <cstdint>

#include "base/streams.h"
#include "objects/heap.h"
#include "objects/string_maker.h"
#include "platform/machine.h"
#include "store/config/file_primitives.h"
#include "values/values.h"

namespace io {

struct IoServices {
    platform::Machine& machine;
    objects::Heap& heap;
    objects::StringMaker& strings;
    values::Values& values;
    store::FilePrimitives& files;
    base::StandardStreams& streams;
};

// The host's own argument count and vector of far pointers to its
// NUL-terminated words (element 0 the host's path), kept by the host.
struct HostArguments {
    int16_t count = 0;
    platform::FarPtr vector{};
};

}  // namespace io
