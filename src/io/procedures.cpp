// The procedure table entries of this area and the helpers its procedures
// share.
#include "io/procedures.h"

#include "linker/param_block.h"
#include "values/strings.h"

namespace io {

// Each entry captures `this`, so this object must outlive every call made through the table.
void Procedures::define_procedures(linker::ProcedureTable& table) {
    table.define("_writei", [this] { writei(); });
    table.define("_writer", [this] { writer(); });
    table.define("_writeb", [this] { writeb(); });
    table.define("_writes", [this] { writes(); });
    table.define("_writep", [this] { writep(); });
    table.define("_OPEN", [this] { open(); });
    table.define("_CREATE", [this] { create(); });
    table.define("_CLOSE", [this] { close(); });
    table.define("_SEEK", [this] { seek(); });
    table.define("_read", [this] { read(); });
    table.define("_peek", [this] { peek(); });
    table.define("_readi", [this] { readi(); });
    table.define("_readr", [this] { readr(); });
    table.define("_reads", [this] { reads(); });
    table.define("_read_a_line", [this] { read_a_line(); });
    table.define("_readp", [this] { readp(); });
    table.define("_read_byte", [this] { read_byte(); });
    table.define("_eoi", [this] { eoi(); });
    table.define("_CODE", [this] { code(); });
    table.define("_DECODE", [this] { decode(); });
    table.define("_ARGC", [this] { argc(); });
    table.define("_ARGV", [this] { argv(); });
}

// The 16 bytes written at `at` also cover the caller's operand, so that must be read first:
// `_reads` has its handle at +16 inside the result at +2..+17, and `_ARGV` its integer at +24
// inside +10..+25.
void Procedures::string_result(uint16_t at, const std::string& text) {
    const linker::ParamBlock block(s_.machine);
    s_.strings.mkstring(text.data(), block.address(at).address(), uint32_t(text.size()));
}

// Callers take the name before they store the handle, which lands on the PID's last two bytes:
// `_OPEN` writes +26 within +12..+27.
std::string Procedures::file_name(uint16_t at) {
    const linker::ParamBlock block(s_.machine);
    values::TextBuffer text;
    s_.values.strings.strtotext(block.address(at).address(), text);
    // Built from a bare pointer, the string ends at the first NUL, so the buffer must hold one;
    // the copy outlives the local buffer.
    return std::string(reinterpret_cast<const char*>(text.data()));
}

}  // namespace io
