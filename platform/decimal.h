// Decimal fields: numbers shown in fixed blank-filled fields of 3, 5 or 10 bytes.
//
// The digits stand left-aligned from the field's first byte, with no leading zeros, and the blanks
// after them stay; no terminator is written. Each formatter returns the position just behind the
// last digit, so that a caller can append a suffix (a closing parenthesis, a unit) right there.
#pragma once

#include <cstdint>
#include <span>

namespace dh {

// Value 0..255.
uint8_t* FormatDecimal3(uint8_t value, std::span<uint8_t, 3> field);
// Only the low 16 bits of the value are shown (70000 appears as 4464).
uint8_t* FormatDecimal5(uint32_t value, std::span<uint8_t, 5> field);
// The full unsigned 32-bit range.
uint8_t* FormatDecimal10(uint32_t value, std::span<uint8_t, 10> field);

}  // namespace dh
