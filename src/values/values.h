// The value operations as one object: vectors and strings over the object
// heap, with their standard procedures. (Tables and real arithmetic join
// this area as objects of their own.)
#pragma once

#include "linker/procedure_table.h"
#include "values/strings.h"
#include "values/value_services.h"
#include "values/vector_procedures.h"
#include "values/vectors.h"

namespace values {

class Values {
public:
    explicit Values(ValueServices services)
        : services_(services), vectors(services_.machine.memory(), services_.heap, services_.fatal,
                                       services_.out),
          strings(services_, vectors), vector_procedures_(services_, vectors) {}
    Values(const Values&) = delete;
    Values& operator=(const Values&) = delete;

    // Attaches every vector and string procedure to the table.
    void define_procedures(linker::ProcedureTable& table) {
        vector_procedures_.define(table);
        strings.define(table);
    }

private:
    // Declared, and so constructed, before the members below: the string
    // and vector procedures keep references to it and to `vectors`.
    ValueServices services_;

public:
    Vectors vectors;
    Strings strings;

private:
    VectorProcedures vector_procedures_;
};

}  // namespace values
