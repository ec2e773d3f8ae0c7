// The built-in procedures: ordinary names (a declaration may hide them)
// that the checker knows the types of and the code generator turns into
// standard procedure calls. Those that come with part 2 of the compiler are
// known by name, so a program that uses one is told so.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace compiler {

enum class Builtin : uint8_t {
    None,
    // vectors and strings
    Lwb, Upb, Length, Vector, Sub,
    // characters, structures, arguments
    Code, Decode, Classname, Argc, Argv,
    // files and input
    Open, Create, Close, Seek,
    ReadInt, ReadReal, ReadQuoted, ReadLine, ReadChar, PeekChar, ReadByte, Eoi, ReadRef,
    // persistence
    Persistent,
    // part 2: real arithmetic and mathematics
    Sqrt, Exp, Ln, Sin, Cos, Tan, Atan, Truncate, Real,
    // part 2: the screen, pixels, images, the mouse
    Screen, Pixels, Images, Mouse,
};

struct BuiltinName {
    std::string_view name;
    Builtin builtin;
};

// Every built-in procedure's name; the part 2 ones of a group share a value.
std::span<const BuiltinName> builtin_names();
// What a program using a part 2 built-in is told is missing ("real
// arithmetic", "the screen"), or empty for a built-in that is here.
std::string_view builtin_not_yet(Builtin b);

}  // namespace compiler
