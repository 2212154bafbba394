#pragma once
// The record editor's check of a date typed as MM-DD-YY.
#include <string>

namespace korven {

// A short text is first padded on the left with zeros to 8 characters
// (1-05-92 is 01-05-92) and characters 3 and 6 become "-" whatever they
// were, so any separator does. ok = -1 when the six other characters are
// digits and month and day name a real date
// (February 29 only in a year divisible by 4, 00 included), else 0. Returns
// the normalised MM-DD-YY when valid, else date as given.
std::string ValidateDate(const std::string& date, int& ok);

}  // namespace korven
