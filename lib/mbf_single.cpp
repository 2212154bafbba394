#include "lib/mbf_single.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace korven {

float MbfSingleToFloat(const MbfBytes& b) {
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

MbfBytes FloatToMbfSingle(float value) {
  if (std::isnan(value) || value == 0.0f) return {0, 0, 0, 0};
  const uint8_t sign = std::signbit(value) ? 0x80 : 0x00;
  int k = 0;
  // |value| = m * 2^k with m in [0.5, 1): the MBF exponent is k + 128.
  const double m = std::isinf(value) ? 0.0 : std::frexp(std::fabs(double(value)), &k);
  const int e = k + 128;
  if (std::isinf(value) || e > 255) return {0xFF, 0xFF, uint8_t(0x7F | sign), 0xFF};
  if (e < 1) return {0, 0, 0, 0};
  // A single has at most 24 significant bits, so m * 2^24 is a whole number.
  const auto mantissa = static_cast<uint32_t>(std::ldexp(m, 24));
  return {uint8_t(mantissa & 0xFF), uint8_t((mantissa >> 8) & 0xFF),
          uint8_t(((mantissa >> 16) & 0x7F) | sign), uint8_t(e)};
}

}  // namespace korven
