#pragma once
// Conversions between the host's packed dates and times (three binary bytes)
// and their text forms, the YYMMDD sort key and the serial day number.
//
// Packed date: byte 0 = year mod 100, byte 1 = month, byte 2 = day; three
// zero bytes mean no date. Packed time: hour, minute, second.
// Text dates are MM-DD-YY or MM-DD-YYYY; the separators are never checked.
#include <cstdint>
#include <string>
#include <string_view>

namespace korven {

// MM-DD-YY or MM-DD-YYYY to a packed date: the numbers in the last two
// characters, in characters 1-2 and in characters 4-5. Each is read as a
// decimal integer (leading blanks allowed, no number gives 0); a negative
// number, which no byte can hold, is stored as 0.
std::string PackDate(const std::string& date);
// Packed date to MM-DD-YY; no date gives 00-00-00. Missing bytes count as 0.
std::string UnpackDate(const std::string& packed);
// The same put at to, 8 characters, for a line built in place.
void PutUnpackedDate(std::string_view packed, char* to);
// HH:MM:SS to a packed time, read as PackDate reads its numbers.
std::string PackTime(const std::string& time);
// Packed time to HH:MM:SS. Missing bytes count as 0.
std::string UnpackTime(const std::string& packed);

// The YYMMDD key of an MM-DD-YY date, compared as text. A leading blank of
// the caller's date (a month written " 7") is first made "0" in place.
std::string SortDate(std::string& date);
// SortDate's key put at to, for a record built in place: as many characters
// as SortDate gives (6 for a date of 5 characters or more), which it
// returns. The date is left as it is; its leading blank counts as "0".
std::size_t PutSortDate(std::string_view date, char* to);
// The YYMMDD key of a packed date: SortDate of its UnpackDate, made without
// the text between.
std::string PackedSortDate(const std::string& packed);
// MM-DD-YY without the leading zeros of month and day: 01-05-92 -> 1-5-92.
std::string ShortDate(const std::string& date);

// Month (1-2), day (4-5) and year (7-8, or 7-10 when the text is exactly 10
// characters) read at fixed positions without validation: every character
// adds its code minus 48 after the low byte of the value so far is multiplied
// by 10, so a four-digit year works up to 2559. A position past the end of
// the text counts as "0". A year of 1900 or less gets 1900 added.
void ParseDate(int& month, int& day, int& year, const std::string& text);

// Serial day number, modulo 65536 as a signed 16-bit value: 01-01-80 is
// 2284, consecutive dates have consecutive numbers, 06-17-2063 is 32767 and
// the next day -32768. Years below 1980 are moved up by 100 (00-79 mean
// 2000-2079). Only differences and comparisons are meaningful.
int16_t DayNumber(const std::string& date);

}  // namespace korven
