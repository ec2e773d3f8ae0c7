// The type table and type names.
#include "compiler/types.h"

#include "compiler/symbols.h"

namespace compiler {

// Fills the table so that a type's number is its index in entries_. The fixed kinds must be pushed
// in the order of the constants in namespace types: Error becomes 0 and Image 9, so the first type
// made later gets 10. Vector and table types are then found through a map keyed by element type,
// while name() follows the element numbers back to build the text.
Types::Types() {
    for (TypeKind k : {TypeKind::Error, TypeKind::Void, TypeKind::Int, TypeKind::Real, TypeKind::Bool,
                       TypeKind::String, TypeKind::File, TypeKind::Ref, TypeKind::Nil, TypeKind::Image})
        entries_.push_back({k, types::kError, nullptr});
}

// Appends without looking for an equal entry; the callers keep types unique. class_type() does no
// lookup, so it must be called once for each class, or one class would have two unequal types.
TypeId Types::intern(TypeKind kind, TypeId element, const ClassInfo* cls) {
    entries_.push_back({kind, element, cls});
    return TypeId(entries_.size() - 1);
}

TypeId Types::vector_of(TypeId element) {
    auto [it, fresh] = vectors_.try_emplace(element, 0);
    if (fresh) it->second = intern(TypeKind::Vector, element, nullptr);
    return it->second;
}

TypeId Types::table_of(TypeId element) {
    auto [it, fresh] = tables_.try_emplace(element, 0);
    if (fresh) it->second = intern(TypeKind::Table, element, nullptr);
    return it->second;
}

TypeId Types::class_type(const ClassInfo* cls) { return intern(TypeKind::Class, types::kError, cls); }

std::string Types::name(TypeId t) const {
    switch (kind(t)) {
    case TypeKind::Error: return "an unknown type";
    case TypeKind::Void: return "no value";
    case TypeKind::Int: return "int";
    case TypeKind::Real: return "real";
    case TypeKind::Bool: return "bool";
    case TypeKind::String: return "string";
    case TypeKind::File: return "file";
    case TypeKind::Ref: return "ref";
    case TypeKind::Nil: return "nil";
    case TypeKind::Image: return "image";
    case TypeKind::Class: return std::string(class_of(t)->name);
    case TypeKind::Vector: {
        // The recursion handles nesting: a vector of vectors of int is written [[int]].
        std::string v(1, '[');
        v += name(element(t));
        v += ']';
        return v;
    }
    case TypeKind::Table: return "table of " + name(element(t));
    }
    return "?";
}

}  // namespace compiler
