// The host's signals that ask for the run to end: SIGINT (Ctrl-C, also
// typed on the emulated screen, whose terminal keeps its signals), SIGTERM
// and SIGHUP. The handler only notes the signal; the PC's BIOS looks at the
// note at its refresh points (between slices of 8086 code, and while it
// waits for a key) and hands the request to whoever ends the run in order
// (the host: the program's termination, the store closed). A second signal
// while that end runs ends the process at once, after the terminal is put
// back as it was. SIGPIPE is ignored: a write to a closed pipe fails as a
// write and is reported as one.
//
// Signals belong to the process, so this is process-wide state, the one
// kind the PC keeps outside its objects.
#pragma once

namespace platform::host_signals {

// Installs the handlers; more calls change nothing.
void install();
// The signal that asked for the end, 0 while none has.
int requested();
// Asks for the end as if signal `sig` had come (a window closed, Ctrl-C
// typed in a window); a request already noted is kept.
void request(int sig);
// The orderly end has begun: from now on a signal ends the process at once.
void ending();
// What a signal that ends the process at once runs first: it must be
// async-signal-safe (the terminal front end's restore of the terminal).
using Restore = void (*)();
void set_restore(Restore restore);
// Forgets a request (tests, and a PC that starts afresh).
void clear();

}  // namespace platform::host_signals
