// The host's start-up sequence and the wiring of the areas.
#include "host/runtime.h"

#include "host/compiler_search.h"

#include <csignal>

#include "platform/host_signals.h"

namespace host {

namespace {
constexpr const char* kStartupStoreLabel = "brr";
constexpr const char* kProgramStoreLabel = "brindle program initialisation";

// The exit code is the low 8 bits of the global return code: 0 when no
// program registered, 255 after a normal end (-1), the line after a
// run-time error. A run-time error at a line whose low 8 bits are 0 or
// 255 would pass for no program or for a normal end: it exits with 1.
int exit_code(const control::Program& program) {
    const int16_t code = program.return_code();
    if (!program.cells_known() || code == -1) return uint8_t(code);
    const uint8_t line = uint8_t(code);
    return line == 0 || line == 255 ? 1 : line;
}
}  // namespace

Runtime::Runtime(const Settings& settings, Invocation invocation)
    : invocation_(std::move(invocation)),
      pc_(settings.pc),
      handles_(pc_.dos()),
      streams_(handles_),
      host_psp_(pc_.dos().create_host_process(invocation_.environment, "BRINDLE")),
      segments_(ResidentSegments::allocate(pc_.dos(),
                                           Arguments::bytes_needed(invocation_.arguments))),
      arguments_(machine().memory(), {resident_layout::kArgumentsOffset, segments_.data},
                 invocation_.arguments),
      control_(machine(), streams_, [this] { pc_.dos().terminate(1); }),
      procedures_(machine(), {resident_layout::kTableOffset, segments_.data}, segments_.stubs,
                  fatal()),
      link_trap_(machine(), procedures_, streams_.out, fatal(), segments_.trap),
      storeerror_(store::storeerror_report(fatal(), streams_.err)),
      dos_memory_(pc_.dos()),
      blocks_(dos_memory_, streams_.out, storeerror_),
      dos_files_(pc_.dos()),
      files_(dos_files_, streams_.out, fatal()),
      chunk_store_(machine().memory(), files_),
      pids_(clock_, chunk_store_.settings().machine_id),
      pid_table_(machine().memory(), blocks_, streams_.out),
      program_stack_(machine().cpu(), control_.program),
      object_store_(machine().memory(), blocks_, pid_table_, chunk_store_, storeerror_,
                    program_stack_),
      save_area_(machine().memory(), segments_.save_area),
      heap_(machine().memory(), blocks_, pid_table_, pids_, object_store_, storeerror_,
            streams_.out),
      strings_(machine().memory(), heap_, save_area_),
      structures_(machine(), heap_, strings_, control_.context, fatal()),
      divide_(machine(), fatal(), {resident_layout::kDivideStubOffset, segments_.save_area}),
      values_({machine(), heap_, strings_, blocks_, control_.context, control_.program, fatal(),
               streams_.out}),
      io_({machine(), heap_, strings_, values_, files_, streams_}),
      display_({machine(), pc_.bios().video(), pc_.bios().console_ops(), streams_.out, heap_}),
      devices_(machine(), streams_.err),
      code_segment_adapter_(pc_.dos(), blocks_, values_.strings),
      code_segments_(machine(), code_segment_adapter_, streams_.out, fatal()),
      compiler_(pc_.dos(), control_.program) {
    heap_.attach_save_area(save_area_);
    pids_.set_taken([this](const store::Pid& pid) { return chunk_store_.holds(pid); });
    io_.use_sink(display_.sink());
    io_.set_arguments({arguments_.count(), arguments_.vector()});
    define_procedures();
    attach_program_steps();
    pc_.bios().on_interrupt = [this] { interrupted(); };
}

void Runtime::interrupted() {
    platform::host_signals::request(SIGINT);  // a window's request counts as Ctrl-C
    // Between runs of the child there is no program to end: the host sees
    // the request when the spawn returns.
    if (dos().running_children() == 0) return;
    platform::host_signals::ending();
    fatal().saerror("interrupted");
}

void Runtime::define_procedures() {
    control_.define_procedures(procedures_);
    structures_.define_procedures(procedures_);
    values_.define_procedures(procedures_);
    io_.define_procedures(procedures_);
    display_.define_procedures(procedures_);
    devices_.define_procedures(procedures_);
    code_segments_.define(procedures_);
}

// Each step of program initialisation and termination, attached once, by
// the area that owns its work.
void Runtime::attach_program_steps() {
    auto& start = control_.lifecycle.initialisation;
    start.open_store = [this] { chunk_store_.opendb(kProgramStoreLabel); };
    start.reset_input = [this] { io_.resetinput(); };
    start.clear_character_cache = [this] { strings_.clear(); };
    start.install_divide_handler = [this] { divide_.install(); };
    start.reset_code_segments = [this] { code_segments_.reset(); };
    auto& end = control_.lifecycle.termination;
    end.restore_divide_vector = [this] { divide_.restore(); };
    end.release_code_segments = [this] { code_segments_.release(); };
    end.heapend = [this] { heap_.heapend(); };
    end.close_store = [this] { chunk_store_.closedb(); };
}

void Runtime::prepare() {
    link_trap_.install();
    // The store's configuration and files are read (and missing files
    // made) before any program runs.
    chunk_store_.opendb(kStartupStoreLabel);
    chunk_store_.closedb();
    heap_.heapinit();
    strings_.clear();
    control_.program.set_return_code(0);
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
        const std::string& folder = dos().drive().host_folder();
        if (const std::string held = store_lock_.acquire(folder, "brindle"); !held.empty()) {
            out.write("\n");
            streams_.err.printf("brindle: the store in %s is %s\n",
                                std::filesystem::weakly_canonical(folder).c_str(), held.c_str());
            streams_.flush();
            return 1;
        }
        prepare();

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
        // Where the reason is a folder with no store configuration, say
        // how to make one.
        if (const auto config = dos().open(store::kConfigFile, 0); config.ok())
            dos().close(config.value);
        else if (config.error == platform::dos::kFileNotFound)
            streams_.err.printf("brindle: this folder has no 7layer.sys; `brindle-store init` makes one\n");
        streams_.flush();
        return exit.code;
    }
    streams_.flush();
    dos().finish_output();
    // A run ended by a signal exits as a process ended by it would.
    if (const int sig = platform::host_signals::requested()) return 128 + sig;
    int code = exit_code(control_.program);
    // Output that the host refused (a full disk, a closed pipe) is a failure
    // of the run, said once, unless a run-time error has its own code.
    const std::string& refused = pc_.bios().output_error();
    if (const std::string& why = refused.empty() ? dos().standard_output_error() : refused; !why.empty()) {
        streams_.err.printf("brindle: standard output: %s\n", why.c_str());
        streams_.flush();
        if (code == 255 || code == 0) code = 1;
    }
    return code;
}

}  // namespace host
