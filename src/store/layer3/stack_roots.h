// Where the machine stack's root range lies when a collection runs: from
// the current top of the stack (SS:SP) up to the program's PID register,
// whose 16 bytes belong to the range. Implemented over the CPU and the
// registered program; tests give their own.
#pragma once

#include <cstdint>

namespace store {

class StackRoots {
public:
    virtual ~StackRoots() = default;
    // Linear address of SS:SP.
    virtual uint32_t stack_top() const = 0;
    // Linear address of the PID register; 0 while no program has
    // registered one (the scan then reports "keepblock error").
    virtual uint32_t pid_register() const = 0;
};

}  // namespace store
