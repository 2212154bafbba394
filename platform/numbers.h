#pragma once
// Number conversions of the language runtime the programs were written in:
// rounding to integers (halves to even), 16-bit ranges, and the printed form
// of integers and single-precision reals.
#include <cstdint>
#include <string>

namespace pc {

// Nearest integer, a half going to the even neighbour.
double roundHalfEven(double v);
// Converts to a signed 16-bit integer with rounding halves to even; a value
// outside -32768..32767 is an orderly stop (message, exit) through overflowStop.
int16_t toInt16(double v);
int32_t toInt32(double v);
bool fitsInt16(double v);

// The decimal number at the start of text: leading blanks skipped, reading
// stops at the first character that cannot continue the number; no number
// gives 0. Accepts a sign, digits, one point and an exponent (E or D).
double parseNumber(const std::string& text);
// The number that parseNumber reads, as the text writes it ("" for none).
std::string numberTextAt(const std::string& text);
// True when the whole text (blanks around it allowed) is a number; an empty
// text counts as the number 0.
bool isNumber(const std::string& text);

// Printed form of an integer: "-5" or " 5" (sign place, no trailing blank).
std::string intText(int64_t v);
// Printed form of a single-precision real: rounded to 7 significant digits,
// trailing zeros, a bare point and the zero before the point dropped (".5"),
// exponent form (1E+07, 3.333333E-03) only when the fixed form needs more
// than 7 digit places; with the sign place in front.
std::string realText(float v);
// Digits only: the text without the sign blank.
std::string digitsOnly(const std::string& numberText);

}  // namespace pc
