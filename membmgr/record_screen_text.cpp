/*
 * Turns record values into the text the form shows and writes text to the screen. Numbers go
 * through plain decimal conversion, the platform's real-number printing or a picture mask; RightIn
 * and PadTo fit a text to a fixed number of cells.
 */
#include "membmgr/record_screen_text.h"

#include <cmath>

#include "lib/picture.h"
#include "lib/screen.h"
#include "lib/strings.h"
#include "platform/numbers.h"

namespace korven {

void PrintAt(pc::Machine& m, const std::string& text, int row, int col, int attr) {
  FastPrint(m, text, row, col, attr, 0, -1);
}

std::string IntText(int v) { return std::to_string(v); }
std::string LongText(int64_t v) { return std::to_string(v); }

std::string SingleText(float v) { return pc::digitsOnly(pc::realText(v)); }

std::string RoundedText(float v) {
  const double whole = pc::roundHalfEven(v);
  // Beyond any integer the form shows, the real's own text stands in.
  if (!(std::fabs(whole) < 1e15)) return SingleText(v);
  // The test above is negated so that a NaN, which fails the comparison, also takes the other
  // path; casting it to an integer would be undefined.
  return LongText(int64_t(whole));
}

std::string FormatUsing(std::string_view mask, float v) {
  return Trim(FormatPicture(mask, {PictureItem(v)}));
}
std::string FormatRating(float v) { return FormatUsing(kMaskRating, v); }
std::string FormatHours(float v) { return FormatUsing(kMaskHours, v); }
std::string FormatHoursEdit(float v) { return FormatUsing(kMaskHoursEdit, v); }

bool IsZeroDate(const std::string& packed) {
  return packed.find_first_not_of('\0') == std::string::npos;
}

std::string RightIn(const std::string& text, int n) {
  const auto width = static_cast<std::size_t>(n);
  if (text.size() >= width) return text.substr(0, width);
  return std::string(width - text.size(), ' ') + text;
}

std::string PadTo(const std::string& text, int n) {
  std::string s = text.substr(0, static_cast<std::size_t>(n));
  // The cut comes first, so resize can add blanks but not shorten.
  s.resize(static_cast<std::size_t>(n), ' ');
  return s;
}

}  // namespace korven
