// The divide-error handler: while a program is registered, interrupt
// vector 0 leads to a stub (FE 38 lo hi, IRET) whose routine reports the
// run-time error "Divide by zero ", which ends the program; it never
// returns to the faulting division.
//
// install() saves the vector as it was and points it at the stub;
// restore() puts the saved vector back. Before any install there is no
// saved vector, and restore() leaves vector 0 alone rather than install a
// null one.
#pragma once

#include <optional>

#include "base/fatal.h"
#include "platform/machine.h"

namespace control {

constexpr const char* kDivideByZero = "Divide by zero ";

class DivideError {
public:
    // Writes the handler's stub at `stub` (five bytes).
    DivideError(platform::Machine& machine, base::Fatal& fatal, platform::FarPtr stub);
    DivideError(const DivideError&) = delete;
    DivideError& operator=(const DivideError&) = delete;

    void install();
    void restore();
    platform::FarPtr handler() const { return stub_; }

private:
    platform::Machine& machine_;
    platform::FarPtr stub_;
    std::optional<platform::FarPtr> saved_;
};

}  // namespace control
