// Running the phases.
#include "compiler/compiler.h"

#include <stdexcept>

#include "compiler/arena.h"
#include "compiler/checker.h"
#include "compiler/codegen.h"
#include "compiler/diagnostics.h"
#include "compiler/lexer.h"
#include "compiler/parser.h"
#include "compiler/source.h"

namespace compiler {

// Takes one source text through the compiler's phases, all reporting to the same Diagnostics,
// whose state decides how far the compilation gets. The code is filled in only when generation
// finishes.
Compilation compile(const std::string& file_name, std::string text, const Options& options) {
    Compilation result;
    const SourceText source(file_name, std::move(text));
    Diagnostics diagnostics(source);
    Arena arena;

    Lexer lexer(source, diagnostics);
    const std::vector<Token> tokens = lexer.tokens();
    Parser parser(tokens, arena, diagnostics);
    Program program = parser.parse();
    // The lexer's errors do not keep the parser from running; errors of both are gathered before
    // this test.
    if (!diagnostics.any()) {
        Types types;
        Checker checker(program, types, arena, diagnostics);
        const CheckedProgram checked = checker.check();
        if (!diagnostics.any() && !options.check_only) {
            try {
                CodeGen gen(program, checked, types, {options.trace, options.argument_base});
                result.code = gen.generate().code;
            } catch (const std::length_error& e) {
                diagnostics.file_error(e.what());
            }
        }
    }
    result.ok = !diagnostics.any();
    result.diagnostics = diagnostics.render();
    return result;
}

}  // namespace compiler
