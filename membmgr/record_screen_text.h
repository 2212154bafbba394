#pragma once
// The text forms of the record editor's values (on the form and as pop-up
// defaults) and its one way of writing straight to the screen.
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {
class Machine;
}

namespace korven {

// FastPrint of text at (row, col) in attr on page 0, no retrace wait.
void PrintAt(pc::Machine& m, const std::string& text, int row, int col, int attr);

// Decimal digits, "-" in front of a negative value, no blanks.
std::string IntText(int v);
std::string LongText(int64_t v);
// The value's printed form without blanks: at most 7 significant digits,
// ".5" for one half, "-" in front of a negative value.
std::string SingleText(float v);
// LongText of the value rounded to the nearest integer, halves to even.
std::string RoundedText(float v);

// The value through a picture mask, blanks trimmed on both sides.
std::string FormatUsing(std::string_view mask, float v);
std::string FormatRating(float v);
std::string FormatHours(float v);
std::string FormatHoursEdit(float v);

// A packed date of three zero bytes: no date.
bool IsZeroDate(const std::string& packed);

// text right-justified in n cells; a longer text keeps its first n
// characters, so a value never spills into its neighbour's cells.
std::string RightIn(const std::string& text, int n);
// text padded with blanks or cut on the right to n characters.
std::string PadTo(const std::string& text, int n);

}  // namespace korven
