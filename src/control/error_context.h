// The error context: the name and parameter-block address that procedures
// record on entry, shown by the run-time error report. It is never cleared,
// so it names the most recent recorder, which need not be the one that
// failed.
#pragma once

#include <string>
#include <string_view>

#include "platform/memory.h"

namespace control {

class ErrorContext {
public:
    // Called on entry by the procedures that keep a context, e.g.
    // record("CONCAT", ParamBlock(machine).address(0)).
    void record(std::string_view name, platform::FarPtr block) {
        name_ = std::string(name);
        block_ = block;
        recorded_ = true;
    }
    bool recorded() const { return recorded_; }
    // "(null)" and 0 until a procedure has recorded a context.
    std::string name() const { return recorded_ ? name_ : "(null)"; }
    platform::FarPtr block() const { return block_; }

private:
    std::string name_;
    platform::FarPtr block_{};
    bool recorded_ = false;
};

}  // namespace control
