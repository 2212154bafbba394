/*
 * Checks the conversion between native singles and four-byte Microsoft Binary Format numbers,
 * first on known bytes, then at the limits, then on random bit patterns. The lowest mantissa byte
 * comes first and the exponent last. The top bit of the third byte is the sign, and the mantissa's
 * leading 1 is implied.
 */
#include "lib/mbf_single.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace korven {
namespace {

TEST(MbfSingle, KnownBytesBothWays) {
  struct Case {
    float value;
    MbfBytes bytes;
  };
  // 1536.75 is 1.5007... * 2^10, so its exponent byte is 10 + 129 = 139, 0x8B. Its 24-bit mantissa
  // is 0xC01800; without the leading 1 that is 0x401800, stored as 00 18 40.
  const Case cases[] = {
      {1.0f, {0x00, 0x00, 0x00, 0x81}},   {0.5f, {0x00, 0x00, 0x00, 0x80}},
      {-1.0f, {0x00, 0x00, 0x80, 0x81}},  {1536.75f, {0x00, 0x18, 0x40, 0x8B}},
      {10.0f, {0x00, 0x00, 0x20, 0x84}},  {-0.25f, {0x00, 0x00, 0x80, 0x7F}},
      {0.0f, {0x00, 0x00, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatToMbfSingle(c.value), c.bytes) << c.value;
    EXPECT_EQ(MbfSingleToFloat(c.bytes), c.value) << c.value;
  }
}

TEST(MbfSingle, ZeroExponentIsZeroWhateverTheOtherBytes) {
  EXPECT_EQ(MbfSingleToFloat({0x00, 0x00, 0x00, 0x00}), 0.0f);
  EXPECT_EQ(MbfSingleToFloat({0x12, 0x34, 0x56, 0x00}), 0.0f);
  // -0.0f compares equal to 0.0f, so the sign has to be tested separately.
  EXPECT_FALSE(std::signbit(MbfSingleToFloat({0xFF, 0xFF, 0xFF, 0x00})));
}

// Values too large stop at the largest number of their sign, while NaN and negative zero become
// plain zero.
TEST(MbfSingle, ValuesOutsideTheFormat) {
  const float inf = std::numeric_limits<float>::infinity();
  const MbfBytes zero = {0, 0, 0, 0}, largest = {0xFF, 0xFF, 0x7F, 0xFF},
                 smallestNegative = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(FloatToMbfSingle(-0.0f), zero);
  EXPECT_EQ(FloatToMbfSingle(std::numeric_limits<float>::quiet_NaN()), zero);
  EXPECT_EQ(FloatToMbfSingle(inf), largest);
  EXPECT_EQ(FloatToMbfSingle(-inf), smallestNegative);
  EXPECT_EQ(FloatToMbfSingle(std::numeric_limits<float>::max()), largest);
  // 2^127 would need exponent 127 + 129 = 256, one more than a byte holds.
  EXPECT_EQ(FloatToMbfSingle(std::ldexp(1.0f, 127)), largest);
  // Just inside the top: (2 - 2^-23) * 2^126 is the largest MBF value itself.
  EXPECT_EQ(FloatToMbfSingle(std::ldexp(2.0f - std::ldexp(1.0f, -23), 126)), largest);
  EXPECT_EQ(MbfSingleToFloat(largest), std::ldexp(2.0f - std::ldexp(1.0f, -23), 126));
  // The bottom: 2^-128 is the smallest MBF value; anything smaller is 0.
  EXPECT_EQ(FloatToMbfSingle(std::ldexp(1.0f, -128)), (MbfBytes{0, 0, 0, 0x01}));
  // 2^-129 would need exponent 0, which already means zero.
  EXPECT_EQ(FloatToMbfSingle(std::ldexp(1.0f, -129)), zero);
  EXPECT_EQ(FloatToMbfSingle(std::numeric_limits<float>::denorm_min()), zero);
  // Exponents 1 and 2 read as subnormal singles, rounded once.
  for (const uint8_t e : {1, 2})
    for (const MbfBytes m : {MbfBytes{0xFF, 0xFF, 0x7F, e}, MbfBytes{0x01, 0x00, 0x80, e}})
      EXPECT_EQ(MbfSingleToFloat(m),
                static_cast<float>(std::ldexp((m[2] & 0x80 ? -1 : 1) *
                                                  double(0x800000 | (m[2] & 0x7F) << 16 | m[1] << 8 | m[0]),
                                              e - 152)))
          << int(e);
}

// Every single MBF can hold survives float -> MBF -> float, and every MBF
// with an exponent of 3 or more survives MBF -> float -> MBF.
TEST(MbfSingle, RoundTrips) {
  // The fixed seed gives the same patterns on each run, so a failure can be repeated.
  std::mt19937 gen(42);
  for (int i = 0; i < 200000; ++i) {
    const uint32_t u = gen();
    float f;
    std::memcpy(&f, &u, sizeof f);
    // These values become zero or the largest number and cannot come back unchanged.
    if (!std::isfinite(f) || std::fabs(f) < std::ldexp(1.0f, -128) || std::fabs(f) >= std::ldexp(1.0f, 127))
      continue;
    ASSERT_EQ(MbfSingleToFloat(FloatToMbfSingle(f)), f) << u;

    // The remainder is 0 to 252, so the exponent is 3 to 255. Exponent 3 is 2^-126, the smallest
    // normal single; below it mantissa bits can be lost.
    const MbfBytes m = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(3 + (u >> 24) % 253)};
    ASSERT_EQ(FloatToMbfSingle(MbfSingleToFloat(m)), m) << u;
  }
}

}  // namespace
}  // namespace korven
