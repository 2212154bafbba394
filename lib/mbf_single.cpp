#include "lib/mbf_single.h"

#include <cmath>
#include <cstdint>

namespace korven {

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
