// Code page 437, the PC's character set, as Unicode and UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace platform::video {

// The Unicode code point of a character as the screen shows it (codes below
// 20h are the screen's symbols, not control characters).
char32_t cp437_to_unicode(uint8_t code);

// The code of a character in code page 437, or 0 where it has none.
uint8_t unicode_to_cp437(char32_t c);

// Appends the UTF-8 encoding of a code point.
void append_utf8(std::string& out, char32_t c);

}  // namespace platform::video
