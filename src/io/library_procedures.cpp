// The procedures that programs call by name, over their parameter blocks
// (+0..+9 the linkage area, never read; operands from +10, the first one
// highest; results over the highest bytes):
//
//   _OPEN    +10 access mode, +12..+27 name PID     handle at +26
//   _CREATE  +10..+25 name PID                      handle at +24
//   _CLOSE   +10 handle
//   _SEEK    +10 origin, +12 offset, +14 handle     new position at +14
//   _CODE    +24 integer                            string PID at +10..+25
//   _DECODE  +10..+25 string PID                    integer at +24
//   _ARGC                                           integer at +10
//   _ARGV    +24 integer                            string PID at +10..+25
#include "io/procedures.h"
#include "linker/emulated_text.h"
#include "linker/param_block.h"
#include "values/vector_layout.h"

namespace io {

namespace {
constexpr uint16_t kOpenMode = 10;
constexpr uint16_t kOpenName = 12;
constexpr uint16_t kOpenResult = 26;
constexpr uint16_t kCreateName = 10;
constexpr uint16_t kCreateResult = 24;
constexpr uint16_t kCloseHandle = 10;
constexpr uint16_t kSeekOrigin = 10;
constexpr uint16_t kSeekOffset = 12;
constexpr uint16_t kSeekHandle = 14;
constexpr uint16_t kSeekResult = 14;
constexpr uint16_t kStringResult = 10;
constexpr uint16_t kIntegerOperand = 24;
constexpr uint16_t kDecodeString = 10;
constexpr uint16_t kDecodeResult = 24;
constexpr uint16_t kArgcResult = 10;

constexpr uint8_t kSevenBits = 0x7F;
// `_DECODE` of the empty string: no character, as at the end of input.
constexpr int16_t kNoCharacter = -1;
}  // namespace

void Procedures::open() {
    linker::ParamBlock b(s_.machine);
    const std::string name = file_name(kOpenName);
    b.set_word(kOpenResult, uint16_t(s_.files.dosopen(name, uint8_t(b.word(kOpenMode)))));
}

void Procedures::create() {
    linker::ParamBlock b(s_.machine);
    const std::string name = file_name(kCreateName);
    b.set_word(kCreateResult, uint16_t(s_.files.doscreate(name)));
}

void Procedures::close() {
    const linker::ParamBlock b(s_.machine);
    (void)s_.files.dosclose(b.integer(kCloseHandle));
}

void Procedures::seek() {
    linker::ParamBlock b(s_.machine);
    const uint16_t origin = b.word(kSeekOrigin);
    int32_t position = -1;  // an origin DOS does not know fails as DOS would
    if (origin <= uint16_t(store::SeekFrom::End)) {
        position = s_.files.dosseek(b.integer(kSeekHandle), b.integer(kSeekOffset),
                                    store::SeekFrom(origin));
    }
    b.set_word(kSeekResult, uint16_t(position));
}

void Procedures::code() {
    const linker::ParamBlock b(s_.machine);
    s_.strings.charstring(uint8_t(b.word(kIntegerOperand) & kSevenBits),
                          b.address(kStringResult).address());
}

void Procedures::decode() {
    linker::ParamBlock b(s_.machine);
    const uint32_t string = b.address(kDecodeString).address();
    int16_t result = kNoCharacter;
    if (s_.heap.objsize(string) > values::string_layout::kFirstCharacter) {
        uint8_t first = 0;
        s_.heap.read_host(store::Pid::read(s_.machine.memory(), string),
                          values::string_layout::kFirstCharacter, &first, 1);
        result = int8_t(first);
    }
    b.set_word(kDecodeResult, uint16_t(result));
}

void Procedures::argc() {
    linker::ParamBlock b(s_.machine);
    b.set_word(kArgcResult, uint16_t(arguments_.count));
}

void Procedures::argv() {
    const linker::ParamBlock b(s_.machine);
    const int16_t n = b.integer(kIntegerOperand);
    // Outside 1 to the argument count there is no word: the empty string.
    std::string word;
    if (n >= 1 && n <= arguments_.count) {
        const platform::Memory& m = s_.machine.memory();
        const platform::FarPtr at = m.read_far(arguments_.vector.seg,
                                               uint16_t(arguments_.vector.off + (n - 1) * 4));
        word = linker::read_text(m, at);
    }
    string_result(kStringResult, word);
}

}  // namespace io
