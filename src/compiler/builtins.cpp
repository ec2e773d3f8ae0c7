// The built-in procedures' names and the standard procedures behind the
// simple ones.
#include "compiler/builtins.h"

#include <array>
#include <span>

namespace compiler {

namespace {
constexpr std::array<BuiltinName, 60> kNames{{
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
    {"clearscreen", Builtin::ClearScreen}, {"graphics", Builtin::Graphics},
    {"textmode", Builtin::TextMode}, {"gotoxy", Builtin::GotoXY}, {"wherex", Builtin::WhereX},
    {"wherey", Builtin::WhereY}, {"textcolour", Builtin::TextColour},
    {"textbackground", Builtin::TextBackground}, {"getkey", Builtin::GetKey},
    {"putcell", Builtin::PutCell}, {"cursor", Builtin::Cursor}, {"palette", Builtin::Palette},
    {"insertline", Builtin::InsertLine}, {"deleteline", Builtin::DeleteLine},
    {"line", Builtin::Line}, {"plot", Builtin::Plot},
    {"image", Builtin::Image}, {"screenimage", Builtin::ScreenImage}, {"view", Builtin::View},
    {"rasterop", Builtin::RasterOp}, {"plane", Builtin::Plane},
    {"mousex", Builtin::MouseX}, {"mousey", Builtin::MouseY}, {"mousebuttons", Builtin::MouseButtons},
    {"mousepresent", Builtin::MousePresent}, {"showmouse", Builtin::ShowMouse},
    {"hidemouse", Builtin::HideMouse},
}};

// palette(reg, r, g, b) and plot(x, y, c) are library calls too, but their
// operands are not pushed as written (the code generator arranges them).
constexpr std::array<LibraryCall, 21> kLibraryCalls{{
    {Builtin::ClearScreen, "_clearscreen", 0, false, false, true},
    {Builtin::Graphics, "_ginit", 1, false, false, true},
    {Builtin::TextMode, "_textmode", 0, false, false, true},
    {Builtin::GotoXY, "_gotoxy", 2, false, false, true},
    {Builtin::WhereX, "_wherex", 0, true, false, true},
    {Builtin::WhereY, "_wherey", 0, true, false, true},
    {Builtin::TextColour, "_textcol", 1, false, false, true},
    {Builtin::TextBackground, "_textback", 1, false, false, true},
    {Builtin::GetKey, "_getch", 0, true, false, true},
    {Builtin::PutCell, "_setch", 2, false, false, true},
    {Builtin::Cursor, "_setcur", 2, false, false, true},
    {Builtin::InsertLine, "_insline", 0, false, false, false},
    {Builtin::DeleteLine, "_delline", 0, false, false, false},
    {Builtin::Line, "_line", 5, false, false, true},
    {Builtin::Plane, "_plane", 1, false, false, true},
    {Builtin::MouseX, "_mousex", 0, true, false, true},
    {Builtin::MouseY, "_mousey", 0, true, false, true},
    {Builtin::MouseButtons, "_mousebut", 0, true, false, true},
    {Builtin::MousePresent, "_mousepres", 0, true, true, true},
    {Builtin::ShowMouse, "_mouseshow", 0, false, false, false},
    {Builtin::HideMouse, "_mousehide", 0, false, false, false},
}};

// The operation codes of the raster operations, in code order.
constexpr std::array<std::string_view, 8> kRasterOperations{
    "or", "and", "xor", "copy", "nand", "nor", "invert", "xnor"};
}  // namespace

std::span<const BuiltinName> builtin_names() { return kNames; }

const LibraryCall* library_call(Builtin b) {
    for (const LibraryCall& c : kLibraryCalls)
        if (c.builtin == b) return &c;
    return nullptr;
}

std::string_view maths_procedure(Builtin b) {
    switch (b) {
    case Builtin::Sqrt: return "_SQRT";
    case Builtin::Exp: return "_EXP";
    case Builtin::Ln: return "_LN";
    case Builtin::Sin: return "_SIN";
    case Builtin::Cos: return "_COS";
    case Builtin::Tan: return "_TAN";
    case Builtin::Atan: return "_ATAN";
    default: return {};
    }
}

int raster_operation(std::string_view name) {
    for (size_t i = 0; i < kRasterOperations.size(); ++i)
        if (kRasterOperations[i] == name) return int(i);
    return -1;
}

}  // namespace compiler
