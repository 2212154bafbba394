#pragma once
// Logical 16-bit shifts, zeros shifted in, from which the section-bit
// routines build their masks. The count is the low byte of bits; a count of
// 16 or more shifts every bit out and leaves 0.
#include <cstdint>

namespace korven {

void ShiftLeft(int16_t& value, int bits);
void ShiftRight(int16_t& value, int bits);

}  // namespace korven
