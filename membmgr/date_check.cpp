#include "membmgr/date_check.h"

#include "lib/dates.h"

namespace korven {

namespace {

bool RealDate(int month, int day, int year) {
  if (day < 1) return false;
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return day <= 31;
    case 4: case 6: case 9: case 11: return day <= 30;
    case 2: return day <= 28 || (day == 29 && year % 4 == 0);
    default: return false;
  }
}

// The date is read digit by digit without a check of its own, so a ":" or a
// letter would count as a digit of value 10 or more and give another date.
bool DigitsInPlace(const std::string& d) {
  for (const std::size_t i : {0, 1, 3, 4, 6, 7})
    if (d[i] < '0' || d[i] > '9') return false;
  return true;
}

}  // namespace

std::string ValidateDate(const std::string& date, int& ok) {
  const std::string padded = "00000000" + date;
  std::string d = padded.substr(padded.size() - 8);
  d[2] = '-';
  d[5] = '-';
  int month = 0, day = 0, year = 0;
  ParseDate(month, day, year, d);
  ok = DigitsInPlace(d) && RealDate(month, day, year) ? -1 : 0;
  return ok ? d : date;
}

}  // namespace korven
