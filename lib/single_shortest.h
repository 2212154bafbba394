#pragma once
// A single-precision value at its own shortest decimal form: the text a
// single prints as (1.005f is 1.005, not 1.00499999523...), read back as a
// double.

namespace korven {

// The double nearest the shortest decimal that reads back as v; v itself
// when it is whole or not finite.
double SingleAtShortestForm(float v);

// The same through the text of the shortest form: the plain conversion, for
// the values the quick one leaves to it.
double SingleAtShortestFormByText(float v);

}  // namespace korven
