#pragma once
#include <cstdint>

// A single-precision value at its own shortest decimal form: the text a
// single prints as (1.005f is 1.005, not 1.00499999523...), read back as a
// double.

namespace korven {

// The double nearest the shortest decimal that reads back as v; v itself
// when it is whole or not finite.
double SingleAtShortestForm(float v);

// The shortest form of a single that is not whole, below 2^24 in size, as
// digits / 10^decimals (1 to 8 decimals, digits without a trailing zero),
// when the quick test finds it; false leaves it to the text.
bool SingleDecimalForm(float v, uint64_t& digits, int& decimals);

// The double nearest -digits / 10^decimals (negative) or digits / 10^decimals.
double DecimalFormValue(bool negative, uint64_t digits, int decimals);

// The same through the text of the shortest form: the plain conversion, for
// the values the quick one leaves to it.
double SingleAtShortestFormByText(float v);

}  // namespace korven
