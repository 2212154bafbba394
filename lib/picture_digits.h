#pragma once
// The digits a picture's number field shows: the number rounded to the
// field's decimals, half away from zero on its shortest decimal form (see
// lib/picture.h). Finite numbers only.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korven {

// The usual numbers, as whole digits: the value times 10^decimals (the
// field's), or, for a whole number, the value itself with zeros for the
// decimals; the field is laid out from these without any text between.
struct ScaledDigits {
  bool minus = false;  // never for a value that rounds to zero
  uint64_t digits = 0;
  bool whole = false;
};
// A whole number below 2^53 in size.
inline ScaledDigits WholeScaled(int64_t v) {
  return {v < 0, v < 0 ? 0 - uint64_t(v) : uint64_t(v), true};
}
// A single rounded to decimals where that needs no search for its shortest
// form (most singles); false leaves it to SingleFieldDigits.
bool SingleScaled(float v, int decimals, ScaledDigits& scaled);

// The rest, as digit text.
struct FieldDigits {
  bool minus = false;      // never for a value that rounds to zero
  std::string_view ints;   // the integer digits, no leading zero (none for a value below 1)
  std::string_view fracs;  // exactly `decimals` digits
};
// The digits live in a buffer kept per thread, good until the next call.
FieldDigits DoubleFieldDigits(double v, int decimals);
FieldDigits SingleFieldDigits(float v, int decimals);

namespace picture_digits {
inline constexpr auto kTens = [] {
  std::array<uint64_t, 20> tens{};
  tens[0] = 1;
  for (std::size_t i = 1; i < tens.size(); ++i) tens[i] = tens[i - 1] * 10;
  return tens;
}();
inline constexpr auto kPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[std::size_t(2 * i)] = char('0' + i / 10);
    pairs[std::size_t(2 * i + 1)] = char('0' + i % 10);
  }
  return pairs;
}();
}  // namespace picture_digits

// How many decimal digits n (not 0) has.
inline int DigitCount(uint64_t n) {
  // About log10(n) from its bit length, then one comparison settles it.
  const int estimate = (std::bit_width(n) * 1233) >> 12;
  return estimate + 1 - int(n < picture_digits::kTens[std::size_t(estimate)]);
}

// The last count digits of n (with zeros in front where it has fewer) put
// just before end, two at a time from a table of 00-99; returns what is
// left of n, n / 10^count.
inline uint64_t PutDigitsBefore(char* end, uint64_t n, int count) {
  for (; count >= 2; count -= 2) {
    const auto pair = std::size_t(n % 100) * 2;
    n /= 100;
    end -= 2;
    end[0] = picture_digits::kPairs[pair];
    end[1] = picture_digits::kPairs[pair + 1];
  }
  if (count > 0) {
    *--end = char('0' + n % 10);
    n /= 10;
  }
  return n;
}

}  // namespace korven
