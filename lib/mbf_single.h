#pragma once
// MBF single precision, the older 4-byte binary real that the user record
// holds. Byte 3 is the exponent e; e = 0 is the value 0 whatever the other
// bytes hold. Otherwise bit 7 of byte 2 is the sign and bytes 2 (low 7 bits),
// 1 and 0 the 23 fraction bits below an implied 1:
//   value = +-(1 + fraction / 2^23) * 2^(e - 129).
// 1.0 is 00 00 00 81, 0.5 is 00 00 00 80, -1.0 is 00 00 80 81.
#include <array>
#include <cstdint>

namespace korven {

using MbfBytes = std::array<uint8_t, 4>;

// Exact for exponents 3-255. Exponents 1 and 2 (magnitudes below 2^-126) land
// in the single's subnormal range and are rounded to its nearest value.
float MbfSingleToFloat(const MbfBytes& bytes);

// Exact for every single that MBF can hold, which is every finite single of
// magnitude from 2^-128 up to (not including) 2^127. The rest, by rule:
//   0, -0, NaN and magnitudes below 2^-128  -> 00 00 00 00 (MBF has no -0);
//   magnitudes of 2^127 and above, +-inf   -> the largest MBF value with the
//                                             sign, FF FF 7F FF / FF FF FF FF.
MbfBytes FloatToMbfSingle(float value);

}  // namespace korven
