// The divide-error handler and vector 0.
#include "control/divide_error.h"

namespace control {

namespace {
constexpr uint8_t kDivideVector = 0;
}

DivideError::DivideError(platform::Machine& machine, base::Fatal& fatal, platform::FarPtr stub)
    : machine_(machine), stub_(stub) {
    machine_.add_stub(
        stub.seg, stub.off, "divide error", [&fatal] { fatal.saerror(kDivideByZero); },
        platform::StubReturn::Interrupt);
}

void DivideError::install() {
    // A second initialisation without a termination between keeps the
    // vector saved first, not the handler itself.
    const platform::FarPtr current = machine_.vector(kDivideVector);
    if (current != stub_ || !saved_) saved_ = current;
    machine_.set_vector(kDivideVector, stub_);
}

void DivideError::restore() {
    if (saved_) machine_.set_vector(kDivideVector, *saved_);
}

}  // namespace control
