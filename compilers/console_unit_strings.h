#pragma once
// String routines of the console helper unit that the prompt-text compiler
// and the call-share program use in place of the shared library. Results
// that grow (repeats, padding) are cut at 255 characters, as its texts were.
//
// FormatPicture here is the unit's own mask dialect ("#@*$-+,."), not
// lib/picture.h's: in this one the last "," or "." of a field is the decimal
// position, so a whole number gets decimals wherever its mask has a
// separator.
#include <cstdint>
#include <string>

namespace korven::console_unit {

inline constexpr std::size_t kMostText = 255;

// s repeated count times (empty for count 0 or less), cut at 255.
std::string RepeatString(int count, const std::string& s);
// The first n characters of s (all of s when shorter; empty for n <= 0).
std::string LeftStr(const std::string& s, int n);
// The last n characters of s; s itself when n is not less than its length.
std::string RightStr(const std::string& s, int n);
// s without its leading blanks.
std::string TrimLeading(const std::string& s);
// s with ch added on the left up to length n (cut at 255); unchanged when
// it is n or longer.
std::string PadLeftWith(const std::string& s, char ch, int n);
std::string PadLeft(const std::string& s, int n);

// v in decimal with `places` digits after a point (none for 0), rounded half
// away from zero on v's shortest decimal form, a "-" in front when v is
// negative, right-justified in width characters (longer when it needs more).
std::string FixedText(double v, int places, int width);

// mask with the digits of r merged into its first field of form characters;
// a number that does not fit fills the field's digit positions with "*".
std::string FormatPicture(const std::string& mask, double r);

// v with a comma between groups of three digits, right-justified in 13
// characters, padded on the left to width when width exceeds 13 (cut at 80).
std::string FormatCount(int32_t v, int width);

}  // namespace korven::console_unit
