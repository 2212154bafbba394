#include "lib/single_shortest.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace korven {
namespace {

// The quick conversion against the text one, bit for bit, for the singles
// from bits `first` on, every `step`-th, up to `last`, of the given signs.
void ExpectSameAsText(uint32_t first, uint32_t last, uint32_t step, bool bothSigns) {
  int differing = 0;
  for (uint64_t bits = first; bits <= last && differing < 5; bits += step) {
    for (const uint32_t sign : {0u, 0x80000000u}) {
      if (sign != 0 && !bothSigns) continue;
      const float v = std::bit_cast<float>(uint32_t(bits) | sign);
      const double quick = SingleAtShortestForm(v);
      const double text = SingleAtShortestFormByText(v);
      if (std::bit_cast<uint64_t>(quick) != std::bit_cast<uint64_t>(text)) {
        ADD_FAILURE() << "single " << v << " (bits " << std::hex << (uint32_t(bits) | sign)
                      << "): quick " << quick << ", text " << text;
        ++differing;
      }
    }
  }
}

TEST(SingleShortest, AgreesWithTheTextForEverySingleOfTheCommonRanges) {
  // Every single in [1, 2), every third in [0.0625, 1) and [64, 128)
  // (hours, kilobytes, ratings), with the ties of two nearest decimals (0.125
  // at two decimals) and the binade edges, where the neighbour below lies
  // nearer.
  ExpectSameAsText(std::bit_cast<uint32_t>(1.0f), std::bit_cast<uint32_t>(2.0f), 1, false);
  ExpectSameAsText(std::bit_cast<uint32_t>(0.0625f), std::bit_cast<uint32_t>(1.0f), 3, false);
  ExpectSameAsText(std::bit_cast<uint32_t>(64.0f), std::bit_cast<uint32_t>(128.0f), 3, false);
  // A spread over everything from 0 to infinity, both signs.
  ExpectSameAsText(0, 0x7F800000u, 997, true);
}

TEST(SingleShortest, KnownForms) {
  EXPECT_EQ(SingleAtShortestForm(1.005f), 1.005);
  EXPECT_EQ(SingleAtShortestForm(-0.1f), -0.1);
  EXPECT_EQ(SingleAtShortestForm(0.125f), 0.125);
  EXPECT_EQ(SingleAtShortestForm(3.0f), 3.0);
  EXPECT_TRUE(std::signbit(SingleAtShortestForm(-0.0f)));
  EXPECT_EQ(SingleAtShortestForm(16777216.0f), 16777216.0);
  EXPECT_EQ(SingleAtShortestForm(1e-7f), 1e-7);
  EXPECT_TRUE(std::isinf(SingleAtShortestForm(-INFINITY)));
  EXPECT_TRUE(std::isnan(SingleAtShortestForm(NAN)));
}

}  // namespace
}  // namespace korven
