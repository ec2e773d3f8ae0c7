// The display area: the screen with its character sink, pixels and lines,
// the Hercules card, images and raster operations; and the standard
// procedures that reach them, over their parameter blocks.
#pragma once

#include "display/display_services.h"
#include "display/raster.h"
#include "display/screen.h"
#include "io/character_sink.h"
#include "linker/param_block.h"
#include "linker/procedure_table.h"

namespace display {

class Display {
public:
    explicit Display(const DisplayServices& services)
        : machine_(services.machine),
          screen_(services.machine, services.video, services.console, services.standard_output),
          raster_(services.machine, services.heap) {}
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Attaches the screen procedures, `_line`, `_rasterop` and `_plane`;
    // `_insline` and `_delline` lead straight to the console's operations.
    void define_procedures(linker::ProcedureTable& table);

    // The sink for the characters of standard output.
    io::CharacterSink& sink() { return screen_; }
    Screen& screen() { return screen_; }
    Raster& raster() { return raster_; }

private:
    // The running procedure's parameter block; its result word at +10.
    linker::ParamBlock block();
    void result(uint16_t value);

    platform::Machine& machine_;
    Screen screen_;
    Raster raster_;
};

}  // namespace display
