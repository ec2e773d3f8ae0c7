// The standard procedures of output (`_writei`, `_writer`, `_writeb`,
// `_writes`, `_writep`), of files (`_OPEN`, `_CREATE`, `_CLOSE`, `_SEEK`),
// of input (`_read`, `_readr`, `_reads`, `_readp`, `_readi`,
// `_read_a_line`, `_read_byte`, `_peek`, `_eoi`), the character
// conversions `_CODE` and `_DECODE`, and the host's command line `_ARGC`
// and `_ARGV`, over their parameter blocks.
//
// Results that are strings are made straight into their place in the
// parameter block, which the collector's scan of the stack covers, so no
// PID is held only in C++ across a block request.
#pragma once

#include <cstdint>

#include "io/character_sink.h"
#include "io/input.h"
#include "io/io_services.h"
#include "io/output.h"
#include "linker/procedure_table.h"

namespace io {

class Procedures {
public:
    explicit Procedures(IoServices services)
        : s_(services), stream_sink_(services.streams.out),
          raw_(services.files.dos(), services.streams.out), output_(sink_proxy_, raw_),
          input_(services.streams.in, services.files) {}
    Procedures(const Procedures&) = delete;
    Procedures& operator=(const Procedures&) = delete;

    // Attaches every procedure of this area to the table.
    void define_procedures(linker::ProcedureTable& table);

    // The screen character sink for standard output; the standard output
    // stream until the display area supplies its own.
    void use_sink(CharacterSink& sink) { sink_proxy_.target = &sink; }
    void set_arguments(HostArguments arguments) { arguments_ = arguments; }

    // Program initialisation's step: clears the end-of-input flag.
    void resetinput() { input_.resetinput(); }

    void writei();
    void writer();
    void writeb();
    void writes();
    void writep();

    void open();
    void create();
    void close();
    void seek();

    void read();
    void peek();
    void readi();
    void readr();
    void reads();
    void read_a_line();
    void readp();
    void read_byte();
    void eoi();

    void code();
    void decode();
    void argc();
    void argv();

private:
    // Forwards to the current sink, so the sink can change after Output
    // has been built.
    struct SinkProxy : CharacterSink {
        explicit SinkProxy(CharacterSink& first) : target(&first) {}
        void screenputchar(int8_t c) override { target->screenputchar(c); }
        CharacterSink* target;
    };

    // A string of `text` made into the 16 bytes at `at` of the running
    // procedure's parameter block.
    void string_result(uint16_t at, const std::string& text);
    // The text form of the string whose PID lies at `at` of the block,
    // up to its first NUL: a file name.
    std::string file_name(uint16_t at);

    IoServices s_;
    StreamSink stream_sink_;
    SinkProxy sink_proxy_{stream_sink_};
    RawWriter raw_;
    Output output_;
    Input input_;
    HostArguments arguments_;
};

}  // namespace io
