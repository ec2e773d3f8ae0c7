// A whole run-time system over a scratch folder that holds a store
// configuration, started up as far as the spawn of the compiler (store
// checked, heap initialised, character cache cleared), with a stack block of
// its own for a "program" that C++ code drives. Shared by the tests and
// benchmarks that work on a host::Runtime directly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/runtime.h"
#include "support/store_config.h"

namespace test_support {

struct ScratchRuntime {
    // `fresh` empties the folder first; otherwise the store left there is
    // used again. The stack block has `stack_paragraphs` and SS:SP starts
    // at its segment and `sp`. The PC carries `adapter`.
    ScratchRuntime(const std::filesystem::path& folder, const std::string& program_name,
                   uint16_t stack_paragraphs, uint16_t sp, bool fresh = true,
                   platform::video::Adapter adapter = platform::video::kBuiltAdapter) {
        if (fresh) std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        write_store_config(folder);
        host::Settings settings;
        settings.pc.drive_c = folder.string();
        settings.pc.adapter = adapter;
        host::Invocation inv;
        inv.arguments = {program_name};
        inv.current_folder = folder;
        rt = std::make_unique<host::Runtime>(settings, inv);
        rt->prepare();
        stack = rt->dos().allocate(stack_paragraphs).segment;
        rt->machine().cpu().set(platform::cpu::SS, stack);
        rt->machine().cpu().set(platform::cpu::SP, sp);
    }

    std::unique_ptr<host::Runtime> rt;
    uint16_t stack = 0;
};

}  // namespace test_support
