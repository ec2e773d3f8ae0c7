// The layer-3 fatal error routine.
#include "memory/store_error.h"

#include <cstdlib>
#include <string>

namespace memory {

void StoreError::storeerror(std::string_view message) {
    std::string banner = "\nPersistent store layer3 error\n\t ";
    banner += message;
    banner += " \n";
    streams_.err(banner);
    fatal_.saerror("called from layer 3");
    std::abort();  // the run-time error routine never returns
}

}  // namespace memory
