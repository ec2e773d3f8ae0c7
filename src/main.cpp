// brindle: the resident run-time system. Every argument goes unchanged to
// the compiler; brindle's own settings come from BRINDLE_... variables.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include "host/runtime.h"
#include "host/settings.h"
#include "platform/host_signals.h"

int main(int argc, char** argv) {
    try {
        host::Invocation invocation;
        invocation.arguments.assign(argv, argv + argc);
        for (char** e = environ; *e; ++e) invocation.environment.emplace_back(*e);
        invocation.current_folder = std::filesystem::current_path();
        invocation.path = host::environment_value(invocation.environment, "PATH");
        host::Settings settings = host::read_settings(invocation.environment);
#ifdef BRINDLE_TEST_HERCULES
        // brindle-hercules: brindle as its Hercules build is, for the tests
        // that run programs on both adapters.
        settings.pc.adapter = platform::video::Adapter::Hercules;
#endif

        platform::host_signals::install();

        // The PC with its memory is large: keep it off the stack.
        auto runtime = std::make_unique<host::Runtime>(settings, std::move(invocation));
        const int code = runtime->run();
        std::fflush(stdout);
        return code;
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "brindle: %s\n", e.what());
        return 1;
    }
}
