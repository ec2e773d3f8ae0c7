// The standard procedures the compiled .b suite reaches: every program of
// programs/ (and every segment file it lays out) compiled here, the names
// of the link traps its code holds gathered, and each procedure that
// ../shared/LANGUAGE.md maps a construct to (or that the constructs need)
// looked for among them. A construct the suite never compiles shows up as
// its procedure missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "compiler/compiler.h"

namespace compiler {
namespace {

namespace fs = std::filesystem;

// Compiles the .b programs without running them and checks the procedure names they use against a
// table, in both directions. slurp reads a program, layout_of picks the trace option and the
// embedded files out of its comment lines, and reached_by_the_suite compiles the program and then
// its embedded .b files, merging the names from each successful compilation into one set. The test
// fails for a table entry missing from the set and also for a name in the set missing from the
// table, so a newly reached procedure needs an entry in kMapped.
struct Mapped {
    const char* procedure;
    const char* construct;
};

// LANGUAGE.md's constructs and built-ins, by the procedure each becomes.
const Mapped kMapped[] = {
    {"_defpidreg", "a program's start"},       {"_terminate", "a program's end"},
    {"_trace", "-t, before every line"},       {"_saerror", "the compiled code's own run-time errors"},
    {"_llstring", "a string literal"},         {"_concat", "a ++ b"},
    {"_compstr", "comparing strings"},         {"_comppntr", "== on references"},
    {"_compopr", "comparing reals"},           {"_plusr", "real +"},
    {"_minusr", "real -"},                     {"_timesr", "real *"},
    {"_divr", "real /"},                       {"_negopr", "unary - of a real"},
    {"_float_top", "an int widened on top, real(i)"},
    {"_float_lower", "an int widened below a real"},
    {"_isop", "e is C"},                       {"_formstruct", "C(a, b)"},
    {"_wherestruct", "C(a, b)'s fields"},      {"_validstruct", "p.f and p.f = e"},
    {"_classid", "classname(p)"},              {"_makevec", "[a, b, c]"},
    {"_iliffeint", "vector(lo, hi, int fill)"}, {"_iliffereal", "vector(lo, hi, real fill)"},
    {"_iliffepntr", "vector(lo, hi, object fill)"},
    {"_subvib", "v[i] of ints"},               {"_subvr", "v[i] of reals"},
    {"_subvp", "v[i] of objects"},             {"_subvassib", "v[i] = e of ints"},
    {"_subvassr", "v[i] = e of reals"},        {"_subvassp", "v[i] = e of objects"},
    {"_substrop", "s[i], sub(s, i, n)"},       {"_lwbop", "lwb(v)"},
    {"_upbop", "upb(v), length(v)"},           {"_mcktab", "table(default)"},
    {"_s_lookup", "t[k]"},                     {"_tab_insp", "t[k] = object, delete t[k]"},
    {"_tab_insi", "t[k] = int"},               {"_tab_insr", "t[k] = real"},
    {"_abort", "abort"},                       {"_writei", "write of an int"},
    {"_writer", "write of a real"},            {"_writeb", "write of a bool"},
    {"_writes", "write of a string"},          {"_writep", "write of a reference"},
    {"_CODE", "code(n)"},                      {"_DECODE", "decode(s)"},
    {"_ARGC", "argc()"},                       {"_ARGV", "argv(i)"},
    {"_OPEN", "open(name, mode)"},             {"_CREATE", "create(name)"},
    {"_CLOSE", "close(f)"},                    {"_SEEK", "seek(f, offset, origin)"},
    {"_readi", "readint"},                     {"_readr", "readreal"},
    {"_reads", "readquoted"},                  {"_read_a_line", "readline"},
    {"_read", "readchar"},                     {"_peek", "peekchar"},
    {"_read_byte", "readbyte"},                {"_eoi", "eoi"},
    {"_readp", "readref, persistent"},         {"_SQRT", "sqrt"},
    {"_EXP", "exp"},                           {"_LN", "ln"},
    {"_SIN", "sin"},                           {"_COS", "cos"},
    {"_TAN", "tan"},                           {"_ATAN", "atan"},
    {"_TRUNCATE", "truncate(r)"},              {"_clearscreen", "clearscreen()"},
    {"_ginit", "graphics(mode)"},              {"_textmode", "textmode()"},
    {"_gotoxy", "gotoxy(x, y)"},               {"_wherex", "wherex()"},
    {"_wherey", "wherey()"},                   {"_textcol", "textcolour(c)"},
    {"_textback", "textbackground(c)"},        {"_getch", "getkey()"},
    {"_setch", "putcell(cell, n)"},            {"_setcur", "cursor(start, end)"},
    {"_setpal", "palette(reg, r, g, b)"},      {"_insline", "insertline()"},
    {"_delline", "deleteline()"},              {"_line", "line(...), plot(x, y, c)"},
    {"_rasterop", "rasterop(op, src, dst)"},   {"_plane", "plane(p)"},
    {"_mousex", "mousex()"},                   {"_mousey", "mousey()"},
    {"_mousebut", "mousebuttons()"},           {"_mousepres", "mousepresent()"},
    {"_mouseshow", "showmouse()"},             {"_mousehide", "hidemouse()"},
    {"_bind", "import proc ... from NAME, its first call"},
};

// Binary mode keeps the bytes as they are on disk, with no line-end translation. A file that
// cannot be opened gives an empty string rather than an error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program's #options and the files its #+ lines lay out.
struct Layout {
    bool trace = false;
    // Keyed by the file name as written, folders included; each value is the file's whole text,
    // every line ended by a newline.
    std::map<std::string, std::string> files;
};

// Markers count only in the first column, since rfind with position 0 tests for a prefix; an
// indented marker is passed over.
Layout layout_of(const std::string& text) {
    Layout l;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The program is compiled once here, not once per run, so a single options line with -t
        // anywhere in it turns tracing on for the whole compilation.
        if (line.rfind("#options", 0) == 0 && line.find("-t") != std::string::npos) l.trace = true;
        if (line.rfind("#+ ", 0) != 0) continue;
        const size_t colon = line.find(": ");
        // In "#+ seg.b: halt" the colon is at 8, so the name is the 5 characters from 3, "seg.b",
        // and the text starts at 10, "halt". Appending builds a file from its successive lines,
        // and the newline puts back the one getline removed.
        l.files[line.substr(3, colon - 3)] += line.substr(colon + 2) + "\n";
    }
    return l;
}

// Adds to programs without resetting it, so the caller must start it at zero. The result is a set,
// so a procedure reached by many programs appears once.
std::set<std::string> reached_by_the_suite(size_t& programs) {
    std::set<std::string> reached;
    auto add = [&](const std::string& name, const std::string& text, Options options) {
        const Compilation c = compile(name, text, options);
        // A source that fails to compile adds neither names nor to the count, and the walk simply
        // goes on; such a failure is not a test failure here.
        if (!c.ok) return;
        ++programs;
        reached.insert(c.procedures.begin(), c.procedures.end());
    };
    for (const auto& e : fs::recursive_directory_iterator(BRINDLE_COMPILER_PROGRAMS)) {
        if (!e.is_regular_file() || e.path().extension() != ".b") continue;
        const std::string text = slurp(e.path());
        const Layout l = layout_of(text);
        Options program;
        program.trace = l.trace;
        add(e.path().filename().string(), text, program);
        for (const auto& [name, source] : l.files) {
            // Laid-out files with another extension are not compiled. A .b file is compiled by
            // itself as a segment, with trace left at its default even when the program that lays
            // it out turns tracing on.
            if (fs::path(name).extension() != ".b") continue;
            Options segment;
            segment.segment = true;
            add(name, source, segment);
        }
    }
    return reached;
}

TEST(ProceduresReached, EveryMappedProcedureByTheSuite) {
    size_t programs = 0;
    const std::set<std::string> reached = reached_by_the_suite(programs);
    // Stops early when too little was compiled: with an empty set the second check below would
    // pass without testing anything, and the first would list the whole table. The count includes
    // segments as well as programs.
    ASSERT_GT(programs, 50u);
    std::string missing;
    for (const Mapped& m : kMapped)
        if (!reached.count(m.procedure)) missing += std::string("  ") + m.procedure + " (" + m.construct + ")\n";
    // The gaps are gathered first so that one failure lists them all. EXPECT rather than ASSERT
    // lets the check for unmapped names run even when this one fails.
    EXPECT_EQ(missing, "") << "the .b suite never compiles these constructs:\n" << missing;
    // What the suite reaches besides: nothing outside the mapped list.
    std::string others;
    for (const std::string& name : reached) {
        // name is a std::string, so this compares characters, not the address of the literal in
        // the table.
        const bool mapped = std::any_of(std::begin(kMapped), std::end(kMapped),
                                        [&](const Mapped& m) { return name == m.procedure; });
        if (!mapped) others += " " + name;
    }
    EXPECT_EQ(others, "") << "procedures reached that no construct maps to:" << others;
    std::cout << programs << " programs and segments reach " << reached.size() << " standard procedures\n";
}

}  // namespace
}  // namespace compiler
