// The PID generator.
#include "store/pids/pid_generator.h"

namespace store {

uint32_t PidGenerator::next_random() {
    seed_ = seed_ + 987u + uint32_t(serial_);
    previous_ = (seed_ * 511u + previous_) * seed_;
    return previous_;
}

Pid PidGenerator::newpid(int32_t now, const MachineId& machine) {
    // The serial counter steps by one per PID, so 65536 PIDs of one
    // creation time have 65536 different serials; the 65537th would repeat
    // the first one's serial and, since the generator's random part runs in
    // the same cycle, could repeat the whole PID. Two objects would then
    // share one name and the collector would drop one of them.
    int64_t time = now;
    if (time <= last_time_) {
        time = last_time_;
        if (++made_at_last_time_ == 0x10000) {
            ++time;
            made_at_last_time_ = 0;
        }
    } else {
        made_at_last_time_ = 0;
    }
    last_time_ = time;
    Pid pid;
    pid.set_creation_time(int32_t(time));
    pid.set_serial(uint16_t(serial_));
    serial_ = int32_t(uint32_t(serial_) + 1);
    pid.set_random_part(next_random());
    for (int i = 0; i < 3; ++i) {
        pid.bytes[kPidMachine + 2 * i] = uint8_t(machine[i]);
        pid.bytes[kPidMachine + 2 * i + 1] = uint8_t(machine[i] >> 8);
    }
    return pid;
}

}  // namespace store
