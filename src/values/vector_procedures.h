// The standard procedures on vectors: the constructors, which deliver the
// new PID through the PID register, the element readers and writers, and
// the bound procedures.
#pragma once

#include <cstdint>

#include "linker/procedure_table.h"
#include "values/value_services.h"
#include "values/vectors.h"

namespace values {

class VectorProcedures {
public:
    VectorProcedures(ValueServices& services, Vectors& vectors) : s_(services), vectors_(vectors) {}

    // Attaches `_makevec`, `_iliffeint`, `_iliffereal`, `_iliffepntr`,
    // `_subvib`, `_subvr`, `_subvp`, `_subvassib`, `_subvassr`,
    // `_subvassp`, `_lwbop` and `_upbop`.
    void define(linker::ProcedureTable& table);

    void makevec();
    void iliffeint() { iliffe(2, "", 6, 8, 10); }
    void iliffereal() { iliffe(8, "", 6, 14, 16); }
    void iliffepntr() { iliffe(16, "ILIFFEPNTR", 6, 22, 24); }
    void subvib();
    void subvr();
    void subvp();
    void subvassib();
    void subvassr();
    void subvassp();
    void lwbop();
    void upbop();

private:
    // A vector L..U of `element_size` bytes with every element the fill
    // value at `fill` in the parameter block.
    void iliffe(uint16_t element_size, const char* context, uint16_t fill, uint16_t upper,
                uint16_t lower);
    // Copies `n` bytes between the parameter block and emulated memory.
    void from_block(uint16_t at, uint32_t to, uint16_t n);
    void to_block(uint32_t from, uint16_t at, uint16_t n);

    ValueServices& s_;
    Vectors& vectors_;
};

}  // namespace values
