// The vector object format, shared by strings, table bucket arrays and the
// string makers.
//
//   offset 0        lower bound L, 32-bit signed (the sign extension of a
//                   16-bit value)
//   offset 4        reserved zero bytes up to h = max(4, E) (E = 8 and 16)
//   offset h + kE   the element with index L + k
//
// The element size E is known only from the attribute byte (code x 4, code
// 0..4 for E = 1, 2, 4, 8, 16); bounds and count come from the lower bound
// and the object size. Sizes here are computed in 32 bits so that an
// over-large request is seen as such, never as a small wrapped one.
#pragma once

#include <cstdint>
#include <optional>

namespace values::vector_layout {

constexpr uint16_t kLowerBound = 0;
constexpr uint16_t kLowerBoundSize = 4;
// The object heap's limit on an object's size.
constexpr int32_t kMaxObjectSize = 30000;

// The attribute code of an element size, none for sizes without one.
constexpr std::optional<uint8_t> code_of(int32_t element_size) {
    switch (element_size) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case 16: return 4;
    default: return std::nullopt;
    }
}

// The attribute byte of a vector of `element_size` bytes (a valid size).
constexpr uint8_t attribute_of(int32_t element_size) {
    return uint8_t(code_of(element_size).value_or(4) * 4);
}

// The element size an attribute byte stands for: code = (attr / 4) mod 16;
// 3, 2, 1 and 0 give 8, 4, 2 and 1, every other code gives 16.
constexpr uint16_t element_size_of(uint8_t attribute) {
    switch ((attribute / 4) % 16) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    case 3: return 8;
    default: return 16;
    }
}

// Where element storage begins: one whole element's room for E > 4, so
// elements lie on multiples of their size.
constexpr uint16_t header_size(uint16_t element_size) {
    return element_size > 4 ? element_size : 4;
}

// Bytes of a vector of `count` elements of `element_size` bytes.
constexpr int32_t object_size(int32_t count, uint16_t element_size) {
    return element_size <= 4 ? count * element_size + 4 : (count + 1) * element_size;
}

// Elements held by an object of `size` bytes.
constexpr int32_t element_count(int32_t size, uint16_t element_size) {
    return (size - header_size(element_size)) / element_size;
}

// Offset of the element with index `index` in a vector with lower bound
// `lower` (the index must lie within the bounds).
constexpr uint16_t element_offset(int32_t index, int32_t lower, uint16_t element_size) {
    return uint16_t(header_size(element_size) + (index - lower) * element_size);
}

}  // namespace values::vector_layout

namespace values::string_layout {

// A string is a vector of 1-byte elements with lower bound 1: four header
// bytes 01 00 00 00, then the characters without terminator.
constexpr int32_t kLowerBound = 1;
constexpr uint16_t kFirstCharacter = 4;
constexpr int32_t kMaxLength = vector_layout::kMaxObjectSize - kFirstCharacter;

// The text form: at most 999 characters and a NUL in a 1000-byte buffer.
constexpr uint16_t kTextBufferSize = 1000;
constexpr uint16_t kTextMaxCharacters = kTextBufferSize - 1;

}  // namespace values::string_layout
