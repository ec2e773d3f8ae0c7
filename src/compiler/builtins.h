// The built-in procedures: ordinary names (a declaration may hide them)
// that the checker knows the types of and the code generator turns into
// standard procedure calls.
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
    // reals and mathematics
    Sqrt, Exp, Ln, Sin, Cos, Tan, Atan, Truncate, Real,
    // the screen
    ClearScreen, Graphics, TextMode, GotoXY, WhereX, WhereY, TextColour, TextBackground, GetKey,
    PutCell, Cursor, Palette, InsertLine, DeleteLine,
    // pixels
    Line, Plot,
    // images
    Image, ScreenImage, View, RasterOp, Plane,
    // the mouse
    MouseX, MouseY, MouseButtons, MousePresent, ShowMouse, HideMouse,
};

struct BuiltinName {
    std::string_view name;
    Builtin builtin;
};

// Every built-in procedure's name.
std::span<const BuiltinName> builtin_names();

// A built-in that is one library-shaped standard procedure over int
// operands: the screen, pixel and mouse procedures. The operands are pushed
// in the order of the call's arguments, then the 10-byte linkage area
// (unless the procedure reads no parameter block at all); a result is the
// word at +10, where the caller reserves it.
struct LibraryCall {
    Builtin builtin;
    std::string_view procedure;
    uint8_t operands;    // ints, each 2 bytes
    bool result;         // a word at +10 (the procedures with a result take no operands)
    bool boolean;        // the result is a bool (1 or 0)
    bool linkage;        // false: the procedure reads no parameter block, none is pushed
};
// The library call of `b`, or null.
const LibraryCall* library_call(Builtin b);

// The standard procedure of a mathematical function (real -> real), or empty.
std::string_view maths_procedure(Builtin b);

// rasterop's named operations: the operation code of `name` (0 to 7), or -1.
int raster_operation(std::string_view name);

}  // namespace compiler
