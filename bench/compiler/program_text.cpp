// Writing the generated program.
#include "program_text.h"

namespace bench {

namespace {
// Must equal the number of lines procedure() appends, because generated_program() adds this figure
// instead of counting newlines. Adding or removing a line there without changing it makes the
// total wrong.
constexpr int kProcLines = 40;

void procedure(std::string& out, int k) {
    const std::string n = std::to_string(k);
    out += "proc p" + n + "(n: int, s: string) -> int\n";
    out += "  var total = 0\n";
    out += "  var names: [string] = []\n";
    out += "  for i = 1 to n do\n";
    out += "    if i rem 3 == 0 then\n";
    out += "      total = total + i * 2\n";
    out += "    elif i rem 5 == 0 then\n";
    out += "      total = total - (i / 5)\n";
    out += "    else\n";
    out += "      total = total + 1\n";
    out += "    end\n";
    out += "  end\n";
    out += "  var r = Rec(total, s ++ \"-" + n + "\", nil)\n";
    out += "  r.next = Rec(r.a + 1, r.b, nil)\n";
    out += "  names = names ++ [r.b, r.next.b]\n";
    out += "  # a comment line, counted like any other\n";
    out += "  while total > 100 and length(names) < 50 do\n";
    out += "    total = total / 2\n";
    out += "    names = names ++ [code(65 + total rem 26)]\n";
    out += "  end\n";
    out += "  case total rem 4\n";
    out += "  of 0: write \"zero \", total, \"\\n\"\n";
    out += "  of 1, 2: write \"small \", total : 6, \"\\n\"\n";
    out += "  else write \"other\\n\"\n";
    out += "  end\n";
    out += "  var v = vector(1, 10, 0)\n";
    out += "  for x in names do\n";
    out += "    v[1 + length(x) rem 10] = v[1 + length(x) rem 10] + 1\n";
    out += "  end\n";
    out += "  var flag = v[1] > 0 or total < 0\n";
    out += "  if not flag then\n";
    out += "    total = total + v[2] * 3 - v[3]\n";
    out += "  end\n";
    out += "  repeat\n";
    out += "    total = total - 7\n";
    out += "  until total < 10\n";
    // Ends the chain of calls at run time: p248(3) calls p247(2), then p246(1), then p245(0),
    // which returns here. p0 has no procedure before it and so returns without a call.
    out += "  if n <= 0 then return total end\n";
    out += k == 0 ? "  return total + n\n" : "  return total + p" + std::to_string(k - 1) + "(n - 1, s)\n";
    out += "end\n";
    out += "\n";
}
}  // namespace

std::string generated_program(int lines) {
    std::string out = "# A generated program for the compile-speed benchmark.\n";
    out += "class Rec(a: int, b: string, next: Rec)\n";
    int written = 2;
    int k = 0;
    // The 2 keeps room for the call below and at least one filler line. With 10000 lines the loop
    // stops after 249 procedures, with written at 9962.
    while (written + kProcLines + 2 <= lines) {
        procedure(out, k++);
        written += kProcLines;
    }
    // k is now one past the last procedure, so the call starts at the end of the chain. It needs
    // lines to be at least 44, or no procedure exists.
    out += "write p" + std::to_string(k - 1) + "(3, \"go\"), \"\\n\"\n";
    ++written;
    // The running line number keeps the names distinct; for 10000 lines they go from filler9963 to
    // filler9999.
    while (written < lines) {
        out += "var filler" + std::to_string(written) + " = " + std::to_string(written) + " * 2\n";
        ++written;
    }
    return out;
}

}  // namespace bench
