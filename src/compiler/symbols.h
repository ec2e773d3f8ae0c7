// What a name stands for, as the checker resolves it: a variable (with the
// storage the code generator gives it), a procedure, a class or a built-in
// procedure. Symbols live in the compilation's arena and the tree points at
// them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "compiler/builtins.h"
#include "compiler/source.h"
#include "compiler/types.h"

namespace compiler {

struct ProcStmt;
struct Expr;

// Where the code generator keeps a variable: at a fixed offset of the data
// segment (the main program's variables), or relative to BP (a procedure's
// parameters and locals).
struct Storage {
    enum Where : uint8_t { Unplaced, Absolute, Frame } where = Unplaced;
    int16_t offset = 0;
};

struct FieldInfo {
    std::string_view name;
    Position at;
    TypeId type = types::kError;
    uint16_t offset = 0;  // from the structure's byte 0 (the descriptor's copy)
};

// A structure class and the class descriptor the run-time system knows it by.
struct ClassInfo {
    std::string_view name;
    Position at;
    std::span<FieldInfo> fields;
    TypeId type = types::kError;
    std::array<uint8_t, 16> descriptor{};
    uint32_t index = 0;  // among the program's classes, in order of declaration
};

struct ProcInfo {
    std::span<TypeId> params;
    TypeId result = types::kVoid;
    ProcStmt* decl = nullptr;
    uint32_t index = 0;  // among the program's procedures, in order of declaration
};

enum class SymbolKind : uint8_t { Variable, Procedure, Class, Builtin };

struct Symbol {
    SymbolKind kind = SymbolKind::Variable;
    std::string_view name;
    Position at;
    TypeId type = types::kError;
    // Variables
    bool assignable = false;     // var and parameters; not let or a loop's variable
    bool loop_variable = false;  // the variable of a `for` loop
    const Expr* constant = nullptr;  // a let whose value is a literal (a case label may name it)
    Storage storage;
    // Procedures, classes, built-ins
    ProcInfo* proc = nullptr;
    ClassInfo* cls = nullptr;
    Builtin builtin = Builtin::None;
};

}  // namespace compiler
