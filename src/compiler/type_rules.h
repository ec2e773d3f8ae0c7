// The rules that relate types: what a value of one type may be used as,
// which types compare, how values are held. The checker and the code
// generator both ask these questions; the answers live here once.
#pragma once

#include "compiler/types.h"

namespace compiler {

// Held as a 16-byte PID (a string, vector, table, structure, image).
bool held_as_pid(const Types& types, TypeId t);
// A structure reference: a class type, ref, or the untyped nil.
bool is_reference(const Types& types, TypeId t);
// A value of type `from` may be stored where `to` is expected (assignment,
// argument, result, field, element): the same type, nil into a reference or
// a file, a class into ref, an int into a real. The error type fits anywhere.
bool assignable(const Types& types, TypeId from, TypeId to);
// Two values of these types may be compared with == and !=.
bool equality_comparable(const Types& types, TypeId a, TypeId b);
// Two values of these types may be ordered with < <= > >=.
bool ordered(const Types& types, TypeId a, TypeId b);
// The element size of a vector of `element` in bytes (2, 8 or 16), as the
// vector procedures' element size.
int element_size(const Types& types, TypeId element);

}  // namespace compiler
