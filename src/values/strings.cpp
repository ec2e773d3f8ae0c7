// The string procedures over their parameter blocks (offsets from the first
// byte above the return address; +0 is the leading word, never read):
//
//   _llstring  +2 literal address (offset, segment); PID to the PID register
//   _substrop  +2 length, +4 start, +6..+21 string; slice PID to +6..+21
//   _compstr   +2..+17 right, +18..+33 left; result in AX
//   _concat    +2..+17 right, +18..+33 left; result PID to +18..+33
//
// A literal in the program's memory is a 16-bit length and its characters.
#include "values/strings.h"

#include <algorithm>
#include <vector>

#include "linker/param_block.h"
#include "objects/pid_frame.h"
#include "values/text_compare.h"

namespace values {

namespace {
constexpr uint16_t kLiteral = 2;
constexpr uint16_t kSliceLength = 2;
constexpr uint16_t kSliceStart = 4;
constexpr uint16_t kSliceString = 6;
constexpr uint16_t kRight = 2;
constexpr uint16_t kLeft = 18;
// Room a scratch block has beyond the bytes it carries.
constexpr uint16_t kScratchSlack = 32;
}  // namespace

// Released explicitly at the end of a procedure, not on unwinding: a
// run-time error ends the program, and the DOS gives back its blocks.
struct Strings::Scratch {
    Scratch(memory::Blocks& blocks, uint16_t bytes) : blocks(blocks), at(blocks.claimblock(bytes)) {}
    void release() { blocks.dosfreeseg(at); }
    uint32_t address() const { return at.address(); }
    memory::Blocks& blocks;
    platform::FarPtr at;
};

void Strings::define(linker::ProcedureTable& table) {
    table.define("_llstring", [this] { llstring(); });
    table.define("_substrop", [this] { substrop(); });
    table.define("_compstr", [this] { compstr(); });
    table.define("_concat", [this] { concat(); });
}

void Strings::strtotext(uint32_t string, TextBuffer& buffer) {
    const int32_t n = std::clamp<int32_t>(s_.heap.objsize(string) - string_layout::kFirstCharacter,
                                          0, string_layout::kTextMaxCharacters);
    s_.heap.read_host(store::Pid::read(s_.machine.memory(), string), string_layout::kFirstCharacter,
                      buffer.data(), uint16_t(n));
    buffer[size_t(n)] = 0;
}

void Strings::strtotext(uint32_t string, uint32_t buffer) {
    TextBuffer text;
    strtotext(string, text);
    s_.machine.memory().write_block(buffer, text.data(), text.size());
}

void Strings::llstring() {
    const linker::ParamBlock block(s_.machine);
    s_.context.record("LLSTRING", block.address(0));
    const platform::FarPtr literal = block.far(kLiteral);
    const platform::Memory& m = s_.machine.memory();
    const uint16_t n = m.read16(literal.seg, literal.off);
    std::vector<uint8_t> characters(n);
    for (uint16_t i = 0; i < n; ++i) characters[i] = m.read8(literal.seg, uint16_t(literal.off + 2 + i));
    // Made under a slot of the procedure's own frame, then delivered.
    objects::PidFrame frame(s_.machine.cpu(), s_.machine.memory(), 1);
    s_.strings.mkstring(characters.data(), frame[0], n);
    auto& memory = s_.machine.memory();
    store::Pid::read(memory, frame[0]).write(memory, s_.pid_register());
}

void Strings::substrop() {
    const linker::ParamBlock block(s_.machine);
    s_.context.record("slice", block.address(0));
    const uint32_t string = block.address(kSliceString).address();
    const int32_t start = block.integer(kSliceStart);
    const int32_t length = block.integer(kSliceLength);
    const uint16_t e = vectors_.elemsize(string);
    const int32_t k = start - vectors_.lower_bound(string);
    // A slice must lie inside its source: a start below the lower bound, a
    // negative length or an end past the last element is refused before
    // anything is read or claimed.
    if (k < 0 || length < 0 || k + length > vectors_.veclength(string))
        s_.fatal.saerror("bounds error");
    const uint16_t bytes = uint16_t(length * e);
    Scratch scratch(s_.blocks, uint16_t(bytes + kScratchSlack));
    const uint16_t header = vector_layout::header_size(e);
    s_.heap.readbytes(bytes, uint16_t(header + k * e), scratch.address(), string);
    // The slice's PID replaces the string operand, whose elements are saved.
    vectors_.mkvector(1, length, e, string);
    s_.heap.writebytes(bytes, header, string, scratch.address());
    scratch.release();
}

void Strings::compstr() {
    const linker::ParamBlock block(s_.machine);
    s_.context.record("COMPSTR", block.address(0));
    TextBuffer left, right;
    strtotext(block.address(kLeft).address(), left);
    strtotext(block.address(kRight).address(), right);
    s_.machine.cpu().set(platform::cpu::AX, uint16_t(compare_text(left.data(), right.data())));
}

void Strings::concat() {
    const linker::ParamBlock block(s_.machine);
    s_.context.record("CONCAT", block.address(0));
    const uint32_t left = block.address(kLeft).address();
    const uint32_t right = block.address(kRight).address();
    const int32_t a = vectors_.veclength(left);
    const int32_t b = vectors_.veclength(right);
    const uint16_t e = vectors_.elemsize(right);
    // The left operand's elements are copied in the right one's size: with
    // another size they would be read from beyond its end.
    if (vectors_.elemsize(left) != e) s_.fatal.saerror("vector element sizes differ");
    const uint16_t left_bytes = uint16_t(a * e);
    const uint16_t right_bytes = uint16_t(b * e);
    Scratch scratch(s_.blocks, uint16_t(left_bytes + right_bytes + kScratchSlack));
    const uint16_t header = vector_layout::header_size(e);
    s_.heap.readbytes(left_bytes, header, scratch.address(), left);
    s_.heap.readbytes(right_bytes, header, scratch.address() + left_bytes, right);
    vectors_.mkvector(1, a + b, e, left);
    s_.heap.writebytes(uint16_t(left_bytes + right_bytes), header, left, scratch.address());
    scratch.release();
}

}  // namespace values
