// From command tail to placed program.
#include "compiler/driver.h"

#include "compiler/command_line.h"
#include "compiler/compiler.h"
#include "compiler/program_loader.h"

namespace compiler {

// Handles one request from command tail to loaded program, leaving at the first step that fails
// with the message in err and failed set. Success without a program to run, as for help or a
// check, leaves the segment 0.
Outcome compile_request(platform::dos::Dos& dos, std::string_view command_tail) {
    Outcome o;
    const CommandLine line = parse_command_line(command_tail);
    if (!line.error.empty()) {
        o.err = "brindle: " + line.error + "\n";
        o.failed = true;
        return o;
    }
    // Tested after the error, so `--help -x` reports the unknown option and prints no help on
    // standard output.
    if (line.help) {
        o.out = std::string(help_text());
        return o;
    }
    // Reached for an empty tail and for options alone, such as `-t`.
    if (line.source.empty()) {
        o.err = "brindle: no program named\n" + std::string(help_text());
        o.failed = true;
        return o;
    }
    SourceFile source = read_source(dos, line.source);
    if (source.error) {
        o.err = line.source + ": error: cannot read the file (" + dos_error_text(source.error) + ")\n";
        o.failed = true;
        return o;
    }
    Options options;
    options.check_only = line.check_only;
    options.trace = line.trace;
    // The host's words: its own path, the options, the source: argv(0).
    options.argument_base = int16_t(2 + line.option_words);
    const Compilation c = compile(line.source, std::move(source.text), options);
    if (!c.ok) {
        o.err = c.diagnostics;
        o.failed = true;
        return o;
    }
    if (line.check_only) return o;
    const Placement p = place_program(dos, c.code);
    if (p.error) {
        // Rounds up to whole KiB: 1024 bytes give 1, 1025 give 2.
        o.err = line.source + ": error: cannot load the program: " + dos_error_text(p.error) + " (it needs " +
                std::to_string((p.bytes + 1023) / 1024) + " KiB)\n";
        o.failed = true;
        return o;
    }
    o.program = p.segment;
    return o;
}

}  // namespace compiler
