#include "lib/dates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace korven {
namespace {

// The braces build a string of exactly three characters, so zero bytes count; built from a C
// string, it would end at the first one.
std::string Bytes(int a, int b, int c) {
  return {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
}

TEST(DayNumber, KnownValues) {
  // The number is a signed 16-bit one: 06-17-2063 is 32767 and the next day wraps to -32768.
  struct Case {
    std::string date;
    int16_t day;
  } cases[] = {
      {"01-01-80", 2284},   {"01-02-80", 2285},    {"03-01-80", 2344},
      {"01-01-1980", 2284}, {"01-01-00", 9589},    {"01-01-2000", 9589},
      {"12-31-99", 9588},   {"06-17-2063", 32767}, {"06-18-2063", -32768},
      {"06-19-63", -32767},
  };
  for (const Case& c : cases) EXPECT_EQ(DayNumber(c.date), c.day) << c.date;
}

// Consecutive dates must have consecutive numbers across every month end,
// leap day and century rule between 1980 and the wrap-around.
TEST(DayNumber, ConsecutiveAcrossMonthsAndLeapYears) {
  const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int expected = 2284;
  for (int y = 1980; y <= 2070; ++y) {
    for (int m = 1; m <= 12; ++m) {
      int days = monthDays[m - 1] + (m == 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0));
      for (int d = 1; d <= days; ++d) {
        char text[32];
        std::snprintf(text, sizeof text, "%02d-%02d-%04d", m, d, y);
        // expected goes on past 32767 as an int, and the cast wraps it as DayNumber does, 32768 to
        // -32768. ASSERT stops at the first slip, since it would shift the dates that follow.
        ASSERT_EQ(DayNumber(text), static_cast<int16_t>(expected)) << text;
        ++expected;
      }
    }
  }
}

TEST(ParseDate, FixedPositionsWithoutValidation) {
  struct Case {
    std::string text;
    int month, day, year;
  } cases[] = {
      {"07-04-92", 7, 4, 1992},
      {"07/04/1992", 7, 4, 1992},
      {"12-31-2559", 12, 31, 2559},  // the last four-digit year that reads right
      {"12-31-2560", 12, 31, 1900},  // 256 loses its high byte: 0 * 10 + 0, then + 1900
      {"12-31-1900", 12, 31, 3800},  // a year of 1900 or less gets 1900 more
      {"1A-05-92", 27, 5, 1992},     // "A" is 65 - 48 = 17
      {"00-10-92", 0, 10, 1992},
      {"12-31-9", 12, 31, 1990},     // a missing position counts as "0"
      {"07-04-92 ", 7, 4, 1992},     // nine characters: a two-digit year
  };
  for (const Case& c : cases) {
    int m = -1, d = -1, y = -1;
    ParseDate(m, d, y, c.text);
    EXPECT_EQ(m, c.month) << c.text;
    EXPECT_EQ(d, c.day) << c.text;
    EXPECT_EQ(y, c.year) << c.text;
  }
}

TEST(PackedDates, PackAndUnpack) {
  EXPECT_EQ(PackDate("00-00-00"), Bytes(0, 0, 0));
  EXPECT_EQ(UnpackDate(Bytes(0, 0, 0)), "00-00-00");
  EXPECT_EQ(PackDate("07-04-1992"), Bytes(92, 7, 4));
  EXPECT_EQ(PackDate("12-31-99"), Bytes(99, 12, 31));
  EXPECT_EQ(PackDate(" 7-04-92"), Bytes(92, 7, 4));
  EXPECT_EQ(PackDate("xx-04-92"), Bytes(92, 0, 4));
  // A sign is not taken as part of a number: "-1" packs as month 0, like "xx".
  EXPECT_EQ(PackDate("-1-04-92"), Bytes(92, 0, 4));
  EXPECT_EQ(UnpackDate(Bytes(92, 7, 4)), "07-04-92");
  EXPECT_EQ(UnpackDate(Bytes(3, 12, 31)), "12-31-03");
  EXPECT_EQ(UnpackDate(PackDate("02-29-2000")), "02-29-00");
  EXPECT_EQ(UnpackDate(""), "00-00-00");
}

TEST(PackedTimes, PackAndUnpack) {
  EXPECT_EQ(UnpackTime(Bytes(9, 5, 0)), "09:05:00");
  EXPECT_EQ(PackTime("23:59:58"), Bytes(23, 59, 58));
  EXPECT_EQ(PackTime(" 9: 5: 0"), Bytes(9, 5, 0));
  EXPECT_EQ(UnpackTime(PackTime("00:00:00")), "00:00:00");
}

TEST(SortDate, KeyAndInPlaceRepair) {
  std::string date = " 7-04-92";
  EXPECT_EQ(SortDate(date), "920704");
  EXPECT_EQ(date, "07-04-92");

  std::string plain = "12-31-99";
  EXPECT_EQ(SortDate(plain), "991231");
  EXPECT_EQ(plain, "12-31-99");
  // Keys compare as text: 00-79 before 80-99.
  std::string y2k = "01-01-00";
  EXPECT_LT(SortDate(y2k), SortDate(plain));

  // A date cut short gives the parts it has: the last two characters, then
  // characters 1-2 and 4-5 as far as they exist.
  const std::pair<std::string, std::string> shortCases[] = {
      {"", ""}, {"5", "55"}, {"07-04", "040704"}, {"07-4", "-4074"}, {"12-31-1999", "991231"}};
  for (const auto& [text, key] : shortCases) {
    std::string date = text;
    EXPECT_EQ(SortDate(date), key) << text;
  }
}

// The key put in place is SortDate's, the leading blank read as "0" wherever
// the parts put it, and the date is left as it was.
TEST(SortDate, PutInPlace) {
  for (const std::string text : {"", " ", "5", " 5", "07-04", " 7-4", " 7-04-92", "12-31-99", "12-31-1999"}) {
    std::string repaired = text;
    const std::string key = SortDate(repaired);
    char put[8] = {};
    EXPECT_EQ(std::string(put, PutSortDate(text, put)), key) << '"' << text << '"';
  }
}

TEST(SortDate, OfAPackedDateAsOfItsText) {
  // Bytes past 99 keep only their last two digits; missing bytes count as 0.
  for (const std::string& packed : {Bytes(92, 7, 4), Bytes(0, 0, 0), Bytes(199, 255, 100),
                                    std::string("\x05"), std::string()}) {
    std::string text = UnpackDate(packed);
    EXPECT_EQ(PackedSortDate(packed), SortDate(text)) << text;
  }
}

// Zeros go only from the front of month and day; the 0 that ends "10" stays.
TEST(ShortDate, DropsLeadingZeros) {
  EXPECT_EQ(ShortDate("01-05-92"), "1-5-92");
  EXPECT_EQ(ShortDate("12-05-92"), "12-5-92");
  EXPECT_EQ(ShortDate("10-10-92"), "10-10-92");
  EXPECT_EQ(ShortDate("01-01-92"), "1-1-92");
  EXPECT_EQ(ShortDate("00-00-00").substr(0, 1), "0");  // callers test for "0" as no date
}

}  // namespace
}  // namespace korven
