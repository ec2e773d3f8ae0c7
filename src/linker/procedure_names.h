// The names of the standard procedures, in the order of the standard
// procedure table. `_iliffeint` stands twice (entries 41 and 68); lookups
// find the first, and both lead to the same procedure.
#pragma once

#include <array>
#include <string_view>

namespace linker {

// The position of a name here is its entry number in the emulated table, and the order of first
// appearance numbers the stubs, so inserting or moving a name shifts the addresses after it.
// Counting from 0, `_iliffeint` stands at 40 and again at 67; the repeat takes no new stub, so
// `_defpidreg` at 68 gets stub 67 and `_saerror` at 98 gets stub 97. A name may have at most 19
// characters, since its 20-byte field must keep a zero. A new distinct name also needs
// ProcedureTable::kProcedures raised, or the constructor throws.
inline constexpr std::array<std::string_view, 99> kProcedureNames = {
    "_ARGC",       "_ARGV",        "_abort",      "_clearscreen", "_rasterop",   "_plane",
    "_wherex",     "_wherey",      "_gotoxy",     "_line",        "_getch",      "_setcur",
    "_setpal",     "_setch",       "_ginit",      "_textmode",    "_insline",    "_delline",
    "_textcol",    "_textback",    "_mousex",     "_mousey",      "_mousebut",   "_mousepres",
    "_mouseshow",  "_mousehide",   "_writeb",     "_writei",      "_writer",     "_writes",
    "_writep",     "_lwbop",       "_upbop",      "_makevec",     "_mcktab",     "_inittab",
    "_tab_insp",   "_tab_insi",    "_tab_insr",   "_s_lookup",    "_iliffeint",  "_iliffereal",
    "_iliffepntr", "_llstring",    "_subvassib",  "_subvassr",    "_subvassp",   "_subvib",
    "_subvr",      "_concat",      "_divr",       "_timesr",      "_negopr",     "_minusr",
    "_plusr",      "_compopr",     "_subvp",      "_substrop",    "_compstr",    "_CODE",
    "_DECODE",     "_comppntr",    "_mksdesc",    "_formstruct",  "_validstruct", "_wherestruct",
    "_trace",      "_iliffeint",   "_defpidreg",  "_defcseg",     "_OPEN",       "_CREATE",
    "_read",       "_CLOSE",       "_readr",      "_peek",        "_reads",      "_readp",
    "_read_a_line", "_readi",      "_eoi",        "_read_byte",   "_SEEK",       "_isop",
    "_classid",    "_SQRT",        "_EXP",        "_LN",          "_SIN",        "_COS",
    "_TAN",        "_ATAN",        "_TRUNCATE",   "_float_lower", "_float_top",  "Returncode",
    "_terminate",  "_bind",        "_saerror",
};

}  // namespace linker
