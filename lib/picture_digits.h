#pragma once
// The digits a picture's number field shows: the number rounded to the
// field's decimals, half away from zero on its shortest decimal form (see
// lib/picture.h). Finite numbers only.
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

// How many decimal digits n (not 0) has.
int DigitCount(uint64_t n);
// The last count digits of n (with zeros in front where it has fewer) put
// just before end; returns what is left of n, n / 10^count.
uint64_t PutDigitsBefore(char* end, uint64_t n, int count);

}  // namespace korven
