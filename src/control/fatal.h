// The one way a fatal condition ends a program: the run-time error routine.
// It writes the error report, runs the termination once, and ends the
// current DOS process; it never returns to its caller.
#pragma once

#include <string>

namespace control {

class Fatal {
public:
    virtual ~Fatal() = default;
    [[noreturn]] virtual void saerror(const std::string& message) = 0;
};

}  // namespace control
