#include "lib/dates.h"

#include <algorithm>
#include <cmath>

#include "lib/strings.h"

namespace korven {

namespace {

// Characters pos..pos+len-1 (1-based) of s, as far as they exist. Views: a
// date's parts are taken for every line of a log.
std::string_view Mid(std::string_view s, std::size_t pos, std::size_t len) {
  return pos - 1 < s.size() ? s.substr(pos - 1, len) : std::string_view();
}

std::string_view Right2(std::string_view s) { return s.size() > 2 ? s.substr(s.size() - 2) : s; }

// The decimal integer at the start of a short field, as one byte: leading
// blanks skipped, an optional sign, then digits up to the first other
// character. Fields are two characters, so only a negative value can fall
// outside a byte; it is stored as 0.
char ByteValue(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t' || field[i] == '\n')) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  int v = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    v = std::min(v * 10 + (field[i] - '0'), 255);
  }
  return static_cast<char>(negative ? 0 : v);
}

unsigned char ByteAt(const std::string& s, std::size_t i) {
  return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
}

// Digits at 1-based positions pos..pos+len-1, unvalidated, with the 8-bit
// multiply that the host uses too.
int FixedDigits(const std::string& text, std::size_t pos, std::size_t len) {
  int v = 0;
  for (std::size_t i = pos - 1; i < pos - 1 + len; ++i) {
    const int digit = i < text.size() ? static_cast<unsigned char>(text[i]) - 48 : 0;
    v = (v & 0xFF) * 10 + digit;
  }
  return v;
}

// Largest integer not above a / b.
int FloorDiv(int a, int b) { return static_cast<int>(std::floor(static_cast<double>(a) / b)); }

}  // namespace

std::string PackDate(const std::string& date) {
  return {ByteValue(Right2(date)), ByteValue(Mid(date, 1, 2)), ByteValue(Mid(date, 4, 2))};
}

std::string UnpackDate(const std::string& packed) {
  std::string date(8, '-');
  PutUnpackedDate(packed, date.data());
  return date;
}

void PutUnpackedDate(std::string_view packed, char* to) {
  // Built in place: listings unpack a date or three per line.
  const auto put = [&](std::size_t at, std::size_t byte) {
    const int v = (byte < packed.size() ? static_cast<unsigned char>(packed[byte]) : 0) % 100;
    to[at] = char('0' + v / 10);
    to[at + 1] = char('0' + v % 10);
  };
  put(0, 1);
  to[2] = '-';
  put(3, 2);
  to[5] = '-';
  put(6, 0);
}

std::string PackTime(const std::string& time) {
  return {ByteValue(Mid(time, 1, 2)), ByteValue(Mid(time, 4, 2)), ByteValue(Right2(time))};
}

std::string UnpackTime(const std::string& packed) {
  return TwoDigit(ByteAt(packed, 0)) + ":" + TwoDigit(ByteAt(packed, 1)) + ":" +
         TwoDigit(ByteAt(packed, 2));
}

std::string SortDate(std::string& date) {
  if (!date.empty() && date[0] == ' ') date[0] = '0';
  char key[6];
  return std::string(key, PutSortDate(date, key));
}

std::size_t PutSortDate(std::string_view date, char* to) {
  char* const start = to;
  // The parts are views of the date: its first character is known by its place.
  for (std::string_view part : {Right2(date), Mid(date, 1, 2), Mid(date, 4, 2)})
    for (const char& c : part) *to++ = &c == date.data() && c == ' ' ? '0' : c;
  return static_cast<std::size_t>(to - start);
}

std::string PackedSortDate(const std::string& packed) {
  // Built in place: the download count compares a stored date per line.
  std::string key(6, '0');
  for (std::size_t byte = 0; byte < 3; ++byte) {
    const int v = ByteAt(packed, byte) % 100;
    key[2 * byte] = char('0' + v / 10);
    key[2 * byte + 1] = char('0' + v % 10);
  }
  return key;
}

std::string ShortDate(const std::string& date) {
  std::string month(Mid(date, 1, 2));
  std::string day(Mid(date, 4, 2));
  if (!month.empty() && month[0] == '0') month.erase(0, 1);
  if (!day.empty() && day[0] == '0') day.erase(0, 1);
  month += Mid(date, 3, 1);
  month += day;
  month += Mid(date, 6, std::string::npos);
  return month;
}

void ParseDate(int& month, int& day, int& year, const std::string& text) {
  month = FixedDigits(text, 1, 2);
  day = FixedDigits(text, 4, 2);
  year = FixedDigits(text, 7, text.size() == 10 ? 4 : 2);
  if (year <= 1900) year += 1900;
}

int16_t DayNumber(const std::string& date) {
  int m = 0, d = 0, y = 0;
  ParseDate(m, d, y, date);
  if (y < 1980) y += 100;
  // The constants are single precision, as the host's own computation used.
  const auto intOf = [](float v) { return static_cast<int>(std::floor(v)); };
  int n = 365 * y + 31 * (m - 1) + d;
  if (m == 1 || m == 2) {
    n += FloorDiv(y - 1, 4) - intOf(0.75f * static_cast<float>(FloorDiv(y - 1, 100) + 1));
  } else {
    n += -intOf(0.4f * static_cast<float>(m) + 2.3f) + FloorDiv(y, 4) -
         intOf(0.75f * static_cast<float>(FloorDiv(y, 100) + 1));
  }
  return static_cast<int16_t>(static_cast<uint16_t>(n & 0xFFFF));
}

}  // namespace korven
