#include "lib/single_shortest.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace korven {

double SingleAtShortestFormByText(float v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  double d = 0;
  std::from_chars(buf, res.ptr, d);
  return d;
}

bool SingleDecimalForm(float v, uint64_t& digits, int& decimals) {
  if (!(std::fabs(v) < 16777216.0f) || float(static_cast<int32_t>(v)) == v) return false;
  // With the fewest decimals k at which a decimal reads back as v, the
  // nearest one, m / 10^k, is the shortest form. It reads back as v when it
  // lies strictly between the midpoints to v's neighbours. All of v * 10^k,
  // the midpoints * 10^k (26 bits times 5^k below 2^19) and m are exact
  // doubles, so the tests are exact; a half in v * 10^k (two nearest) or a
  // decimal on a midpoint (settled to even) goes to the text.
  const double a = std::fabs(double(v));
  const float fa = std::fabs(v);
  // The neighbours of a positive finite single are the next bit patterns.
  const auto bits = std::bit_cast<uint32_t>(fa);
  const double below = (a + double(std::bit_cast<float>(bits - 1))) / 2;
  const double above = (a + double(std::bit_cast<float>(bits + 1))) / 2;
  static constexpr double kPowers[] = {1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  for (int k = 0; k < int(std::size(kPowers)); ++k) {
    const double p = kPowers[k];
    const double scaled = a * p;
    const double m = std::floor(scaled + 0.5);
    if (m - scaled == 0.5) return false;
    if (m == below * p || m == above * p) return false;
    if (!(below * p < m && m < above * p)) continue;
    digits = uint64_t(m);
    decimals = k + 1;
    return true;
  }
  return false;
}

double SingleAtShortestForm(float v) {
  if (!std::isfinite(v)) return v;
  // A whole number below 2^24 is its own shortest form. Every single from
  // 2^24 on is whole but may have a shorter form (4518000128 is 4.518e9).
  if (std::fabs(v) < 16777216.0f && float(static_cast<int32_t>(v)) == v) return v;
  uint64_t digits = 0;
  int decimals = 0;
  if (!SingleDecimalForm(v, digits, decimals)) return SingleAtShortestFormByText(v);
  return DecimalFormValue(v < 0, digits, decimals);
}

double DecimalFormValue(bool negative, uint64_t digits, int decimals) {
  // Both exact doubles, so the division rounds once, as reading the text would.
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  const double d = double(digits) / kPowers[decimals];
  return negative ? -d : d;
}

}  // namespace korven
