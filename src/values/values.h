// The value operations as one object: vectors, strings, tables and real
// arithmetic over the object heap, with their standard procedures.
#pragma once

#include "linker/procedure_table.h"
#include "values/reals.h"
#include "values/strings.h"
#include "values/tables.h"
#include "values/value_services.h"
#include "values/vector_procedures.h"
#include "values/vectors.h"

namespace values {

class Values {
public:
    explicit Values(ValueServices services)
        : services_(services), vectors(services_.machine.memory(), services_.heap, services_.fatal,
                                       services_.out),
          strings(services_, vectors), vector_procedures_(services_, vectors),
          tables(services_, vectors, strings, vector_procedures_),
          reals_(services_.machine, services_.fatal) {}
    Values(const Values&) = delete;
    Values& operator=(const Values&) = delete;

    // Attaches every vector, string, table and real procedure to the table.
    void define_procedures(linker::ProcedureTable& table) {
        vector_procedures_.define(table);
        strings.define(table);
        tables.define(table);
        reals_.define(table);
    }

private:
    // Declared, and so constructed, before the members below: the
    // procedures keep references to it and to `vectors`.
    ValueServices services_;

public:
    Vectors vectors;
    Strings strings;

private:
    VectorProcedures vector_procedures_;

public:
    Tables tables;

private:
    Reals reals_;
};

}  // namespace values
