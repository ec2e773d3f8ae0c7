// Brindle's types, interned: every type is a small number, so two types are
// the same exactly when their numbers are equal. The fixed types have fixed
// numbers; vector, table and class types are made on first use.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace compiler {

struct ClassInfo;

using TypeId = uint32_t;

enum class TypeKind : uint8_t {
    Error,  // a type that could not be worked out; matches everything so one mistake gives one message
    Void,   // the result of a procedure without one
    Int, Real, Bool, String, File, Ref, Nil, Image,
    Class, Vector, Table,
};

namespace types {
constexpr TypeId kError = 0;
constexpr TypeId kVoid = 1;
constexpr TypeId kInt = 2;
constexpr TypeId kReal = 3;
constexpr TypeId kBool = 4;
constexpr TypeId kString = 5;
constexpr TypeId kFile = 6;
constexpr TypeId kRef = 7;
constexpr TypeId kNil = 8;    // the type of the literal nil before its context gives it one
constexpr TypeId kImage = 9;
}  // namespace types

class Types {
public:
    Types();

    TypeKind kind(TypeId t) const { return entries_[t].kind; }
    // The element type of a vector or a table.
    TypeId element(TypeId t) const { return entries_[t].element; }
    const ClassInfo* class_of(TypeId t) const { return entries_[t].cls; }

    TypeId vector_of(TypeId element);
    TypeId table_of(TypeId element);
    TypeId class_type(const ClassInfo* cls);

    // As a program writes it: int, [string], table of Person.
    std::string name(TypeId t) const;

private:
    struct Entry {
        TypeKind kind;
        TypeId element;
        const ClassInfo* cls;
    };
    TypeId intern(TypeKind kind, TypeId element, const ClassInfo* cls);

    std::vector<Entry> entries_;
    std::unordered_map<uint64_t, TypeId> vectors_;
    std::unordered_map<uint64_t, TypeId> tables_;
};

}  // namespace compiler
