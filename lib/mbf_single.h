#pragma once
// MBF single precision, the older 4-byte binary real that the user record
// holds. Byte 3 is the exponent e; e = 0 is the value 0 whatever the other
// bytes hold. Otherwise bit 7 of byte 2 is the sign and bytes 2 (low 7 bits),
// 1 and 0 the 23 fraction bits below an implied 1:
//   value = +-(1 + fraction / 2^23) * 2^(e - 129).
// 1.0 is 00 00 00 81, 0.5 is 00 00 00 80, -1.0 is 00 00 80 81.
#include <array>
#include <bit>
#include <cstdint>

namespace korven {

using MbfBytes = std::array<uint8_t, 4>;

// Exact for exponents 3-255. Exponents 1 and 2 (magnitudes below 2^-126) land
// in the single's subnormal range and are rounded to its nearest value.
// Inline: a listing reads several per record.
inline float MbfSingleToFloat(const MbfBytes& b) {
  const int e = b[3];
  if (e == 0) return 0.0f;
  const uint32_t mantissa = 0x800000u | (uint32_t(b[2] & 0x7F) << 16) | (uint32_t(b[1]) << 8) | b[0];
  // 24-bit mantissa times 2^(e - 129 - 23): exact in a double; the cast to
  // single rounds only in the subnormal range. The power of two (2^-151 to
  // 2^103, all normal doubles) is built from its exponent bits.
  const double power = std::bit_cast<double>(uint64_t(e - 152 + 1023) << 52);
  const double magnitude = double(mantissa) * power;
  return static_cast<float>((b[2] & 0x80) ? -magnitude : magnitude);
}

// Exact for every single that MBF can hold, which is every finite single of
// magnitude from 2^-128 up to (not including) 2^127. The rest, by rule:
//   0, -0, NaN and magnitudes below 2^-128  -> 00 00 00 00 (MBF has no -0);
//   magnitudes of 2^127 and above, +-inf   -> the largest MBF value with the
//                                             sign, FF FF 7F FF / FF FF FF FF.
MbfBytes FloatToMbfSingle(float value);

}  // namespace korven
