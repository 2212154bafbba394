#include "lib/picture_digits.h"

#include "lib/single_shortest.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

namespace korven {

namespace {

constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
constexpr double kBeyondWhole = 9007199254740992.0;  // 2^53

// The decimal digits of n, how many.
long WholeDigits(uint64_t n, char* digits) {
  const int count = n == 0 ? 1 : DigitCount(n);
  PutDigitsBefore(digits + count, n, count);
  return count;
}

// The shortest decimal form of a (not negative, finite): its significant
// digits into significant (room for 32), and the power of ten of the first.
// A whole number below 2^53 is its own digits (every shorter form stands
// for another whole number), so it needs no search for the shortest.
long ShortestDigits(double a, char* significant, long& exponent) {
  // Signed conversions: one instruction each, and both numbers fit.
  if (a < kBeyondWhole && double(static_cast<int64_t>(a)) == a) {
    const long count = WholeDigits(uint64_t(static_cast<int64_t>(a)), significant);
    exponent = count - 1;
    return count;
  }
  // A few decimals: m / 10^k with m below 2^50 is rounded once (both are
  // exact doubles), so the least k for which it gives a back names the
  // shortest form, m's digits; below 2^50 no second candidate with k
  // decimals lies as near. An m that gives a back lies within half an ulp of
  // a times 10^k of it, plus the rounding of the product: below scaled *
  // 2^-52, so one farther than scaled * 2^-49 needs no division to fail.
  for (int k = 1; k < int(std::size(kPowers)); ++k) {
    const double scaled = a * kPowers[k];
    if (!(scaled < 1125899906842624.0)) break;
    const auto m = static_cast<int64_t>(scaled + 0.5);
    if (std::fabs(scaled - double(m)) > scaled * 0x1p-49) continue;
    if (double(m) / kPowers[k] != a) continue;
    const long count = WholeDigits(uint64_t(m), significant);
    exponent = count - 1 - k;
    return count;
  }
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
  const char* const end = res.ptr;
  const char* e = buf;
  while (e != end && *e != 'e') ++e;
  long count = 0;
  for (const char* c = buf; c != e; ++c)
    if (*c != '.') significant[count++] = *c;
  // The exponent: "e", a sign, two or three digits.
  const char* x = e + 1;
  const bool negative = x != end && *x == '-';
  if (x != end && (*x == '-' || *x == '+')) ++x;
  exponent = 0;
  for (; x != end; ++x) exponent = exponent * 10 + (*x - '0');
  if (negative) exponent = -exponent;
  return count;
}

// The digits of a shortest form (count significant digits, the first at
// the power of ten exponent) rounded to `decimals` places, half away from
// zero, as field digits of a value of the given sign. They live in a buffer
// kept from one number to the next, so that formatting allocates nothing
// once it has grown.
FieldDigits RoundDigits(bool negative, const char* significant, long count, long exponent,
                        int decimals) {
  const long intCount = exponent + 1;  // digits before the point

  auto digitAt = [&](long index) { return index >= 0 && index < count ? significant[index] : '0'; };
  // One place in front for a carry out of the first digit.
  thread_local std::string buffer;
  buffer.resize(std::size_t(std::max(intCount, 0L) + decimals + 1));
  char* const digits = buffer.data();
  char* const kept = digits + 1;
  std::size_t size = 0;
  for (long idx = 0; idx < intCount; ++idx) kept[size++] = digitAt(idx);
  for (long j = 0; j < decimals; ++j) kept[size++] = digitAt(intCount + j);
  const char* first = kept;
  if (digitAt(intCount + decimals) >= '5') {
    long k = long(size) - 1;
    while (k >= 0 && kept[k] == '9') kept[k--] = '0';
    if (k >= 0) {
      ++kept[k];
    } else {
      digits[0] = '1';
      first = digits;
      ++size;
    }
  }
  const std::size_t ints = size - std::size_t(decimals);
  std::size_t zeros = 0;
  while (zeros < ints && first[zeros] == '0') ++zeros;
  FieldDigits d;
  d.ints = std::string_view(first + zeros, ints - zeros);
  d.fracs = std::string_view(first + ints, std::size_t(decimals));
  const bool zero = d.ints.empty() && d.fracs.find_first_not_of('0') == std::string_view::npos;
  d.minus = negative && !zero;
  return d;
}

}  // namespace

FieldDigits DoubleFieldDigits(double v, int decimals) {
  char significant[32];
  long exponent = 0;
  const long count = ShortestDigits(std::fabs(v), significant, exponent);
  return RoundDigits(v < 0, significant, count, exponent, decimals);
}

bool SingleScaled(float v, int decimals, ScaledDigits& s) {
  // Rounding the single itself gives what rounding its shortest form does
  // unless a half lies between the two; they differ by at most half the
  // step to the next single, so a value farther than that from a half
  // rounds either way alike. The single is m * 2^(e - 150) with m its 24
  // bits, so times 10^decimals it is m * 5^decimals over 2^shift, and the
  // half step is 5^decimals / 2 of those units: all whole numbers.
  static constexpr uint64_t kFives[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625};
  if (decimals < 0 || decimals >= int(std::size(kFives))) return false;
  const uint32_t bits = std::bit_cast<uint32_t>(v) & 0x7FFFFFFFu;
  if (bits == 0) {
    s = ScaledDigits{};
    return true;
  }
  // Normal singles from 2^-20 up to 2^24 (biased exponents 107 to 150).
  const int exponent = int(bits >> 23);
  if (exponent < 107 || exponent > 150) return false;
  const int shift = 150 - exponent - decimals;
  if (shift <= 0) return false;  // a half step of a half or more
  const uint64_t five = kFives[decimals];
  const uint64_t scaled = uint64_t((bits & 0x7FFFFFu) | 0x800000u) * five;
  const uint64_t fraction = scaled & ((uint64_t(1) << shift) - 1);
  // Twice the distance from a half, against twice the half step.
  const int64_t fromHalf = int64_t(2 * fraction) - int64_t(uint64_t(1) << shift);
  if (!(uint64_t(fromHalf < 0 ? -fromHalf : fromHalf) > five)) return false;
  s.digits = (scaled >> shift) + (fromHalf > 0);
  s.whole = false;
  s.minus = v < 0 && s.digits != 0;
  return true;
}

FieldDigits SingleFieldDigits(float v, int decimals) {
  uint64_t digits = 0;
  int places = 0;
  if (!SingleDecimalForm(v, digits, places)) return DoubleFieldDigits(SingleAtShortestForm(v), decimals);
  char significant[32];
  const long count = WholeDigits(digits, significant);
  return RoundDigits(v < 0, significant, count, count - 1 - places, decimals);
}

}  // namespace korven
