// The built-in procedures' names.
#include "compiler/builtins.h"

#include <array>
#include <span>

namespace compiler {

namespace {
// Maps built-in procedure names to Builtin values and says which of those values have no support
// yet. builtin_names hands out the table as a view; builtin_not_yet goes from a value, not a name,
// to the words for the missing feature. Names that share a value, such as line and plot under
// Pixels, therefore get the same words. The table is constant, so the two functions can be called
// in any order.
constexpr std::array<BuiltinName, 76> kNames{{
    {"lwb", Builtin::Lwb}, {"upb", Builtin::Upb}, {"length", Builtin::Length},
    {"vector", Builtin::Vector}, {"sub", Builtin::Sub},
    {"code", Builtin::Code}, {"decode", Builtin::Decode}, {"classname", Builtin::Classname},
    {"argc", Builtin::Argc}, {"argv", Builtin::Argv},
    {"open", Builtin::Open}, {"create", Builtin::Create}, {"close", Builtin::Close},
    {"seek", Builtin::Seek},
    {"readint", Builtin::ReadInt}, {"readreal", Builtin::ReadReal},
    {"readquoted", Builtin::ReadQuoted}, {"readline", Builtin::ReadLine},
    {"readchar", Builtin::ReadChar}, {"peekchar", Builtin::PeekChar},
    {"readbyte", Builtin::ReadByte}, {"eoi", Builtin::Eoi}, {"readref", Builtin::ReadRef},
    {"persistent", Builtin::Persistent},
    {"sqrt", Builtin::Sqrt}, {"exp", Builtin::Exp}, {"ln", Builtin::Ln}, {"sin", Builtin::Sin},
    {"cos", Builtin::Cos}, {"tan", Builtin::Tan}, {"atan", Builtin::Atan},
    {"truncate", Builtin::Truncate}, {"real", Builtin::Real},
    {"clearscreen", Builtin::Screen}, {"graphics", Builtin::Screen}, {"textmode", Builtin::Screen},
    {"gotoxy", Builtin::Screen}, {"wherex", Builtin::Screen}, {"wherey", Builtin::Screen},
    {"textcolour", Builtin::Screen}, {"textbackground", Builtin::Screen},
    {"getkey", Builtin::Screen}, {"putcell", Builtin::Screen}, {"cursor", Builtin::Screen},
    {"palette", Builtin::Screen}, {"insertline", Builtin::Screen}, {"deleteline", Builtin::Screen},
    {"line", Builtin::Pixels}, {"plot", Builtin::Pixels},
    {"image", Builtin::Images}, {"screenimage", Builtin::Images}, {"view", Builtin::Images},
    {"rasterop", Builtin::Images}, {"plane", Builtin::Images},
    {"mousex", Builtin::Mouse}, {"mousey", Builtin::Mouse}, {"mousebuttons", Builtin::Mouse},
    {"mousepresent", Builtin::Mouse}, {"showmouse", Builtin::Mouse}, {"hidemouse", Builtin::Mouse},
}};
}  // namespace

std::span<const BuiltinName> builtin_names() {
    // The array has 76 slots but 60 are written out; the other 16 are value-initialized and have
    // empty names. Counting stops at the first empty name, so n is 60 here, and an empty entry in
    // the middle would hide those after it.
    size_t n = 0;
    while (n < kNames.size() && !kNames[n].name.empty()) ++n;
    // The view points into static storage, so it outlives its callers.
    return {kNames.data(), n};
}

std::string_view builtin_not_yet(Builtin b) {
    switch (b) {
    case Builtin::ReadReal: case Builtin::Sqrt: case Builtin::Exp: case Builtin::Ln:
    case Builtin::Sin: case Builtin::Cos: case Builtin::Tan: case Builtin::Atan:
    case Builtin::Truncate: case Builtin::Real:
        return "real arithmetic";
    case Builtin::Screen: return "the screen";
    case Builtin::Pixels: return "pixel graphics";
    case Builtin::Images: return "images";
    case Builtin::Mouse: return "the mouse";
    // A value with no case above counts as supported, None included.
    default: return {};
    }
}

}  // namespace compiler
