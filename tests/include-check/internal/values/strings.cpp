// A value procedure that reaches into the PID table's index.
#include "store/pids/pid_index.h"
