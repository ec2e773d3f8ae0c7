// brindle-pc PROGRAM [ARGS...]: runs one DOS program (a host path, .COM or
// MZ .EXE) on the emulated PC with the arguments as its command tail and the
// host environment as its environment, and exits with its return code.
// Drive C: is BRINDLE_DRIVE_C or the current folder. Whatever the PC cannot
// go on from is reported on standard error with exit code 125.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "host/settings.h"
#include "platform/host_signals.h"
#include "platform/pc.h"

extern char** environ;

namespace {

constexpr int kFailure = 125;

void report(const std::string& message) { std::fprintf(stderr, "brindle-pc: %s\n", message.c_str()); }

std::string error_text(uint16_t error) {
    switch (error) {
        case platform::dos::kFileNotFound: return "file not found";
        case platform::dos::kPathNotFound: return "path not found";
        case platform::dos::kAccessDenied: return "access denied";
        case platform::dos::kNotEnoughMemory: return "not enough memory";
        case platform::dos::kBadEnvironment: return "environment too large";
        case platform::dos::kBadFormat: return "not a valid program";
        case platform::dos::kInvalidData: return "command line longer than 126 characters";
        default: return "DOS error " + std::to_string(error);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: brindle-pc PROGRAM [ARGS...]\n");
        return 2;
    }
    try {
        std::vector<std::string> environment;
        for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
        // brindle-pc runs DOS programs as DOS would: their output keeps its
        // bytes unless BRINDLE_NEWLINE asks for the host's line ends.
        host::Settings settings = host::read_settings(environment);
        if (host::environment_value(environment, "BRINDLE_NEWLINE").empty())
            settings.pc.newline = platform::PcConfig::Newline::Dos;
        platform::Pc pc(settings.pc);
        platform::host_signals::install();
        platform::dos::Dos& dos = pc.dos();
        dos.set_diagnostics([](const std::string& message) { report(message); });
        dos.create_host_process(environment, "BRINDLE-PC");
        std::string tail;
        for (int i = 2; i < argc; ++i) {
            tail += ' ';
            tail += argv[i];
        }
        platform::dos::Result<uint16_t> r = dos.exec(argv[1], tail, environment);
        dos.console_output().flush();
        dos.finish_output();
        std::string snapshot_error;
        if (!pc.bios().finish(&snapshot_error)) report("screenshot: " + snapshot_error);
        if (!r.ok()) {
            report(std::string(argv[1]) + ": " + error_text(r.error));
            return kFailure;
        }
        // A program ended by a stop signal (as Ctrl-Break ends it) exits as
        // a process ended by that signal would.
        if (const int sig = platform::host_signals::requested()) return 128 + sig;
        return r.value & 0xFF;
    } catch (const platform::UnknownHostCall& e) {
        report(std::string(e.what()) + " (nothing is registered for it)");
    } catch (const platform::dos::ProcessExit& e) {
        report("the host process was ended with code " + std::to_string(e.code));
    } catch (const std::exception& e) {
        report(e.what());
    }
    return kFailure;
}
