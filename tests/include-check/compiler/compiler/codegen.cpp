// The compiler reaching into the object heap.
#include "objects/heap.h"
#include "platform/memory.h"
#include "linker/procedure_names.h"
