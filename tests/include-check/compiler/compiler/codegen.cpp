// The compiler reaching into the object heap.
#include "linker/procedure_names.h"
#include "objects/heap.h"
#include "platform/memory.h"
