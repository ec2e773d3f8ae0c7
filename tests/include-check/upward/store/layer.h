// A store header that reaches up into the object heap.
#include "objects/heap.h"
