// The steps that the object heap, the store and the divide-error handler
// take when a program initialises (`_defpidreg`) and terminates
// (`_terminate`, also run once by a run-time error):
//
//   initialisation  open_store              opendb("brindle program initialisation")
//                   clear_character_cache   the cache flags in the save area
//                   install_divide_handler  save vector 0, point it at the handler
//   termination     restore_divide_vector   the saved vector, if one was saved
//                   heapend                 final collection, write-out, empty table
//                   close_store             closedb
//
// The input reset and the code-segment table belong to other areas and are
// left as they are attached.
#pragma once

#include "control/divide_error.h"
#include "control/lifecycle.h"
#include "objects/heap.h"
#include "objects/save_area.h"
#include "store/store.h"

namespace objects {

constexpr const char* kProgramStoreLabel = "brindle program initialisation";

inline void attach_program_steps(control::Lifecycle& lifecycle, Heap& heap, SaveArea& area,
                                 store::Store& store, control::DivideError& divide) {
    lifecycle.initialisation.open_store = [&store] { store.opendb(kProgramStoreLabel); };
    lifecycle.initialisation.clear_character_cache = [&area] { area.clear_cache_flags(); };
    lifecycle.initialisation.install_divide_handler = [&divide] { divide.install(); };
    lifecycle.termination.restore_divide_vector = [&divide] { divide.restore(); };
    lifecycle.termination.heapend = [&heap] { heap.heapend(); };
    lifecycle.termination.close_store = [&store] { store.closedb(); };
}

}  // namespace objects
