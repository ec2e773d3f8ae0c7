// The host's stop signals.
#include "platform/host_signals.h"

#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace platform::host_signals {

namespace {

volatile std::sig_atomic_t g_requested = 0;
volatile std::sig_atomic_t g_ending = 0;
Restore g_restore = nullptr;
bool g_installed = false;

// The first signal is only recorded, for the program to notice through requested(). After
// ending(), another one leaves at once, with status 130 for SIGINT (128 + 2).
void on_stop_signal(int sig) {
    if (g_ending) {
        if (g_restore) g_restore();
        _exit(128 + sig);
    }
    if (!g_requested) g_requested = sig;
}

}  // namespace

void install() {
    if (g_installed) return;
    g_installed = true;
    struct sigaction stop {};
    stop.sa_handler = on_stop_signal;
    sigemptyset(&stop.sa_mask);
    // No SA_RESTART: a wait for input returns, so the request is seen there.
    stop.sa_flags = 0;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &stop, nullptr);
    // A write to a closed pipe then fails with EPIPE instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);
}

int requested() { return g_requested; }

void request(int sig) {
    if (!g_requested) g_requested = sig;
}

void ending() { g_ending = 1; }

// Called from inside the signal handler, so it may use only async-signal-safe functions.
void set_restore(Restore restore) { g_restore = restore; }

void clear() {
    g_requested = 0;
    g_ending = 0;
}

}  // namespace platform::host_signals
