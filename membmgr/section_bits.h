#pragma once
// Single bits of a bit string: a SectionMask (32 bytes, sections 1-255) or
// the OptionFlags (8 bytes, flags 1-64) of a user record. Bit n (from 1) is
// bit (n - 1) MOD 8 of byte (n - 1) DIV 8, least significant bit first.
//
// The callers work on a copy of the record's field and assign the result
// back. A number outside the string (below 1, above 8 times its length) or
// above 255 never touches it: TestBit says 0 and the changing routines leave
// the string as it was, so no bit outside the field can be written.
#include <cstdint>
#include <string>

namespace korven {

inline constexpr int kHighestBit = 255;

// (n - 1) \ 8 + 1, truncating toward zero: the 1-based byte that holds bit n.
int BitByteIndex(int n);
// The code (0-255) of that byte of bits; 0 when bits has no such byte.
int BitByteValue(const std::string& bits, int n);
// 1 shifted left by (n - 1) MOD 8 as a 16-bit shift: 1, 2, 4 ... 128. For
// n below 1 the shift count is out of range and the mask is 0.
int16_t BitMask(int n);
// -1 when bit n is set, else 0.
int TestBit(const std::string& bits, int n);
// Each changes bits in place and returns them (no copy is made).
const std::string& SetBit(std::string& bits, int n);
const std::string& ClearBit(std::string& bits, int n);
const std::string& ToggleBit(std::string& bits, int n);

}  // namespace korven
