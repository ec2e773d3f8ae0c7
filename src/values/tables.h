// Tables: string-keyed maps built of ordinary objects (table_layout.h has
// the stored format). The standard procedures `_mcktab`, `_inittab`,
// `_tab_insp`, `_tab_insi`, `_tab_insr` and `_s_lookup`, and the internal
// operations mktable, mkbuckets, chainenter, chainfind and tabhash.
//
// Every PID these hold across a block request lies in emulated memory the
// collector scans: the parameter block, frames reserved below SS:SP, the
// PID register. The vector and string procedures they use (`_iliffepntr`,
// `_compstr`) and the nested `_tab_insp` of the other procedures and of a
// growth are called as compiled code calls them, with parameter blocks of
// their own on the emulated stack, so each records its error context with
// its own block.
//
// Chains are walked in a loop, not by one nested call per entry, so a
// chain of any length costs neither host stack nor emulated stack.
#pragma once

#include <cstdint>

#include "linker/procedure_table.h"
#include "platform/memory.h"
#include "values/strings.h"
#include "values/table_layout.h"
#include "values/value_services.h"
#include "values/vector_procedures.h"
#include "values/vectors.h"

namespace values {

class Tables {
public:
    Tables(ValueServices& services, Vectors& vectors, Strings& strings,
           VectorProcedures& vector_procedures)
        : s_(services), vectors_(vectors), strings_(strings), vector_procedures_(vector_procedures) {}
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

    // Attaches the six table procedures.
    void define(linker::ProcedureTable& table);

    void mcktab();
    void inittab();
    void tab_insp();
    void tab_insi();
    void tab_insr();
    void s_lookup();

    // The key hash of the string whose PID lies at `key` (linear).
    uint32_t tabhash(uint32_t key);

private:
    using Block = platform::FarPtr;  // the calling procedure's parameter block

    // A table whose default is the 16 bytes at `place`; its PID replaces them.
    void mktable(uint32_t place, Block block);
    // A bucket array: rows 0..rows of columns 0..columns, every head nil;
    // its PID to `place`.
    void mkbuckets(int32_t rows, int32_t columns, uint32_t place, Block block);
    // Enters the key and value into the chain whose head lies at `head`,
    // leaving the chain's new head there.
    void chainenter(uint32_t head, uint32_t table, uint32_t key, uint32_t hash, uint32_t value,
                    Block block);
    // The value of the key in the chain whose head lies at `head`, or the
    // table's default, to `place` (which may be the table's own slot).
    void chainfind(uint32_t head, uint32_t key, uint32_t place, uint32_t table);
    // After an entry operation that found the table fuller than its
    // buckets: a bucket array of twice the usable size, and every entry
    // of the old one entered anew.
    void grow(uint32_t table, uint32_t old_buckets, int32_t rows, int32_t columns, Block block);

    // The nested calls: `_iliffepntr` 0..upper filled with nil (its PID in
    // the PID register), `_tab_insp` of the three PIDs with a leading word,
    // and the ordering of two keys by `_compstr`.
    void iliffepntr(int32_t upper);
    void insert(uint32_t table, uint32_t key, uint32_t value, uint16_t lead);

    // The bucket of hash `h`; a bucket array without a usable row or
    // column would divide by zero, and is reported as that division would.
    table_hash::Bucket bucket(uint32_t h, int32_t rows, int32_t columns);
    int32_t upbop(uint32_t vector);
    // Pointer element `index` of a vector, copied to / from 16 bytes of
    // emulated memory.
    void element(uint32_t vector, int32_t index, uint32_t to);
    void set_element(uint32_t vector, int32_t index, uint32_t from);
    int32_t count(uint32_t table);
    void set_count(uint32_t table, int32_t count);
    bool nil(uint32_t at) const;
    void copy_pid(uint32_t from, uint32_t to);
    void record(const char* name, Block block) { s_.context.record(name, block); }

    ValueServices& s_;
    Vectors& vectors_;
    Strings& strings_;
    VectorProcedures& vector_procedures_;
};

}  // namespace values
