// The PID generator.
#include "store/pid_generator.h"

namespace store {

uint32_t PidGenerator::next_random() {
    // newpid has stepped the serial before this runs: from a fresh state with serial 0, the seed
    // becomes 0 + 987 + 1 = 988.
    seed_ = seed_ + 987u + uint32_t(serial_);
    previous_ = (seed_ * 511u + previous_) * seed_;
    return previous_;
}

Pid PidGenerator::newpid(int32_t creation_time, const MachineId& machine) {
    Pid pid;
    pid.set_creation_time(creation_time);
    pid.set_serial(uint16_t(serial_));
    // Added as unsigned, so passing the largest value wraps instead of being signed overflow.
    serial_ = int32_t(uint32_t(serial_) + 1);
    pid.set_random_part(next_random());
    for (int i = 0; i < 3; ++i) {
        pid.bytes[kPidMachine + 2 * i] = uint8_t(machine[i]);
        pid.bytes[kPidMachine + 2 * i + 1] = uint8_t(machine[i] >> 8);
    }
    return pid;
}

}  // namespace store
