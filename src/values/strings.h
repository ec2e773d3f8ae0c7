// Strings: the standard procedures `_llstring`, `_substrop`, `_compstr`
// and `_concat`, and `strtotext`, the copy-out as NUL-terminated text.
//
// Every procedure that yields a string makes a new object; no string is
// changed after it has been filled. Operands stay in the parameter block
// (where the collector's scan of the stack finds them) while a scratch
// block or the result is obtained; the result's PID takes the place of an
// operand only after that operand's characters have been copied out.
#pragma once

#include <array>
#include <cstdint>

#include "linker/procedure_table.h"
#include "values/value_services.h"
#include "values/vector_layout.h"
#include "values/vectors.h"

namespace values {

using TextBuffer = std::array<uint8_t, string_layout::kTextBufferSize>;

class Strings {
public:
    Strings(ValueServices& services, Vectors& vectors) : s_(services), vectors_(vectors) {}

    // Attaches `_llstring`, `_substrop`, `_compstr` and `_concat`.
    void define(linker::ProcedureTable& table);

    // The first min(n, 999) characters of the string whose PID lies at
    // `string` (linear address), then a NUL.
    void strtotext(uint32_t string, TextBuffer& buffer);
    // The same into 1000 bytes of emulated memory at `buffer` (linear).
    void strtotext(uint32_t string, uint32_t buffer);

    void llstring();
    void substrop();
    void compstr();
    void concat();

private:
    // A scratch block from the memory block manager, given back on return.
    struct Scratch;

    ValueServices& s_;
    Vectors& vectors_;
};

}  // namespace values
