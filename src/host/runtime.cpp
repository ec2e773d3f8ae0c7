// The host's start-up sequence and the wiring of the areas.
#include "host/runtime.h"

#include "host/compiler_search.h"

namespace host {

Runtime::Runtime(const platform::PcConfig& config, Invocation invocation)
    : invocation_(std::move(invocation)),
      pc_(config),
      handles_(pc_.dos()),
      streams_(handles_),
      // The blocks below must belong to the host's own process.
      host_psp_(pc_.dos().create_host_process(invocation_.environment, "BRINDLE")),
      segments_(ResidentSegments::allocate(pc_.dos(),
                                           Arguments::bytes_needed(invocation_.arguments))),
      arguments_(machine().memory(), {resident_layout::kArgumentsOffset, segments_.data},
                 invocation_.arguments),
      control_(machine(), streams_, [this] { pc_.dos().terminate(1); }),
      procedures_(machine(), {resident_layout::kTableOffset, segments_.data}, segments_.stubs,
                  control_.errors),
      link_trap_(machine(), procedures_, streams_.out, control_.errors, segments_.trap),
      store_(pc_.dos(), streams_, control_.errors),
      objects_(pc_.dos(), store_, control_, procedures_),
      values_({machine(), objects_.heap(), objects_.strings, store_.blocks, control_.context,
               control_.program, control_.errors, streams_.out}),
      io_({machine(), objects_.heap(), objects_.strings, values_, store_.files, streams_}),
      compiler_(pc_.dos(), control_.program) {
    control_.define_procedures(procedures_);
    values_.define_procedures(procedures_);
    io_.define_procedures(procedures_);
    io_.set_arguments({arguments_.count(), arguments_.vector()});
    control_.lifecycle.initialisation.reset_input = [this] { io_.resetinput(); };
    startup.heapinit = [this] { objects_.heap().heapinit(); };
    startup.clear_character_cache = [this] { objects_.save_area().clear_cache_flags(); };
    control_.lifecycle.initialisation.open_store = [this] {
        store_.store.opendb("brindle program initialisation");
    };
    control_.lifecycle.termination.close_store = [this] { store_.store.closedb(); };
}

void Runtime::check_store() {
    // opendb("brr"), then closedb(): the store's configuration and files
    // are checked before any program runs.
    store_.check();
}

std::string Runtime::command_tail() const {
    std::string tail;
    for (size_t i = 1; i < invocation_.arguments.size(); ++i) tail += " " + invocation_.arguments[i];
    return tail;
}

int Runtime::run() {
    auto& out = streams_.out;
    try {
        out.write("brindle run time system loaded");
        const auto compiler = find_compiler(invocation_.current_folder, invocation_.path);
        if (!compiler) {
            out.printf("%s not found\n", kCompilerName);
            streams_.flush();
            return 1;
        }
        out.printf(" using compiler :%s", compiler->c_str());
        link_trap_.install();
        check_store();
        if (startup.heapinit) startup.heapinit();
        if (startup.clear_character_cache) startup.clear_character_cache();
        control_.program.set_return_code(0);

        // What the host wrote stands before anything the child writes.
        streams_.flush();
        const auto spawned = dos().exec(compiler->string(), command_tail(), invocation_.environment);
        if (!spawned.ok()) {
            // The compiler never ran: say so rather than pass for a success.
            streams_.err.printf("brindle: cannot run %s (DOS error %u)\n", compiler->c_str(),
                                unsigned(spawned.error));
            streams_.flush();
            return 1;
        }
    } catch (const platform::dos::ProcessExit& exit) {
        // The host's own process ended (a store failure during start-up).
        streams_.flush();
        return exit.code;
    }
    streams_.flush();
    return uint8_t(control_.program.return_code());
}

}  // namespace host
