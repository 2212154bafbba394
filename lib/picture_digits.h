#pragma once
// The digits a picture's number field shows: the number rounded to the
// field's decimals, half away from zero on its shortest decimal form (see
// lib/picture.h). Finite numbers only.
#include <cstdint>
#include <string_view>

namespace korven {

struct FieldDigits {
  bool minus = false;      // a "-" goes in front; never for a value that rounds to zero
  std::string_view ints;   // the integer digits, no leading zero (none for a value below 1)
  std::string_view fracs;  // exactly `decimals` digits
};

// Room for the digits of the usual numbers; longer ones (many decimals, huge
// values) go to a buffer kept per thread. Either is good until the next call.
struct DigitScratch {
  char chars[48];
};

FieldDigits WholeFieldDigits(int64_t v, int decimals, DigitScratch& scratch);
FieldDigits DoubleFieldDigits(double v, int decimals, DigitScratch& scratch);
// A single is taken at its own shortest form (1.005f is 1.005).
FieldDigits SingleFieldDigits(float v, int decimals, DigitScratch& scratch);

}  // namespace korven
