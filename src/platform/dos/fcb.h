// File names in FCB form: an 8-character name and a 3-character extension,
// upper case, padded with blanks, '?' standing for any character. Function
// 29h parses text into it, the PSP's two FCBs hold a program's first two
// arguments in it, and the directory search matches names in it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::dos {

// Eleven bytes: name, then extension.
using FcbName = std::array<char, 11>;

// Flags of function 29h in AL.
namespace parse_flags {
constexpr uint8_t kSkipSeparators = 0x01;  // skip one leading separator (: ; , = +) and blanks
constexpr uint8_t kKeepDrive = 0x02;       // leave the FCB's drive if the text names none
constexpr uint8_t kKeepName = 0x04;        // leave the FCB's name if the text has none
constexpr uint8_t kKeepExtension = 0x08;   // leave the FCB's extension if the text has none
}  // namespace parse_flags

struct ParsedFileName {
    bool drive_given = false;
    uint8_t drive = 0;         // 1 for A:, 3 for C:
    bool name_given = false;
    bool extension_given = false;  // a '.' was there
    FcbName name;              // blank-padded; '*' has become '?'s
    size_t end = 0;            // characters parsed
    bool drive_valid() const { return !drive_given || drive == 3; }
};

// Parses a file name as function 29h does: blanks, with kSkipSeparators
// one separator and blanks again, a drive letter and colon, up to 8 name
// characters and after a '.' up to 3 extension characters, each field
// ending at a terminator (blanks, control characters, . " / \ [ ] < > | :
// ; , = +); characters beyond a field's length are skipped.
ParsedFileName parse_file_name(std::string_view text, uint8_t flags);

// A host file name in FCB form, or nothing when it is no valid DOS name
// (more than 8+3 characters, two dots, characters DOS refuses). "." and
// ".." are their own FCB names.
std::optional<FcbName> fcb_from_host_name(std::string_view name);

// "NAME.EXT" (no dot when the extension is blank), as a DTA shows it.
std::string name_from_fcb(const FcbName& fcb);

// Each position of `pattern` is '?' or the same character.
bool fcb_matches(const FcbName& pattern, const FcbName& name);

bool has_wildcards(const FcbName& fcb);

}  // namespace platform::dos
