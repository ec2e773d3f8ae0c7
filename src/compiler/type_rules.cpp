// Assignability, comparability and the representation of values.
#include "compiler/type_rules.h"

namespace compiler {

// Answers questions about types from their kinds alone, falling back on equal type numbers where
// two types must be the same. The functions change nothing in the type table, and element_size()
// builds on held_as_pid(), so a kind added there also gets 16-byte vector elements. Where two
// types are related, the error type passes, which keeps one mistake from causing further messages.
bool held_as_pid(const Types& types, TypeId t) {
    switch (types.kind(t)) {
    case TypeKind::String: case TypeKind::Ref: case TypeKind::Nil: case TypeKind::Image:
    case TypeKind::Class: case TypeKind::Vector: case TypeKind::Table:
        return true;
    default: return false;
    }
}

bool is_reference(const Types& types, TypeId t) {
    const TypeKind k = types.kind(t);
    return k == TypeKind::Class || k == TypeKind::Ref || k == TypeKind::Nil;
}

// The rule has a direction: int goes into real and a class into ref, but not the reverse. Elements
// are not converted either, so [int] does not fit [real].
bool assignable(const Types& types, TypeId from, TypeId to) {
    if (from == to) return true;
    const TypeKind f = types.kind(from), t = types.kind(to);
    if (f == TypeKind::Error || t == TypeKind::Error) return true;
    if (f == TypeKind::Nil) return t == TypeKind::Class || t == TypeKind::Ref || t == TypeKind::File;
    if (f == TypeKind::Class && t == TypeKind::Ref) return true;
    if (f == TypeKind::Int && t == TypeKind::Real) return true;
    return false;
}

bool equality_comparable(const Types& types, TypeId a, TypeId b) {
    const TypeKind x = types.kind(a), y = types.kind(b);
    if (x == TypeKind::Error || y == TypeKind::Error) return true;
    if (x == TypeKind::Nil) return y == TypeKind::Nil || y == TypeKind::Class || y == TypeKind::Ref || y == TypeKind::File;
    // Swapping the operands lets the nil rule above serve both orders; the second call returns
    // there, so it goes no deeper.
    if (y == TypeKind::Nil) return equality_comparable(types, b, a);
    if (x == TypeKind::Ref) return y == TypeKind::Ref || y == TypeKind::Class;
    if (y == TypeKind::Ref) return x == TypeKind::Class;
    if ((x == TypeKind::Int || x == TypeKind::Real) && (y == TypeKind::Int || y == TypeKind::Real)) return true;
    if (a != b) return false;
    // Both types are the same here, and numbers, ref and nil have been answered; tables and images
    // have no equality even with their own type.
    switch (x) {
    case TypeKind::Bool: case TypeKind::String: case TypeKind::File: case TypeKind::Class:
    case TypeKind::Vector:
        return true;
    default: return false;
    }
}

bool ordered(const Types& types, TypeId a, TypeId b) {
    const TypeKind x = types.kind(a), y = types.kind(b);
    if (x == TypeKind::Error || y == TypeKind::Error) return true;
    const bool xn = x == TypeKind::Int || x == TypeKind::Real, yn = y == TypeKind::Int || y == TypeKind::Real;
    if (xn && yn) return true;
    return x == TypeKind::String && y == TypeKind::String;
}

// An int, a bool or a file takes the 2 bytes of the last case.
int element_size(const Types& types, TypeId element) {
    if (held_as_pid(types, element)) return 16;
    if (types.kind(element) == TypeKind::Real) return 8;
    return 2;
}

}  // namespace compiler
