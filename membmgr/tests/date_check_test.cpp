// The date check of the record editor's date fields.
#include <gtest/gtest.h>

#include <string>

#include "membmgr/date_check.h"

namespace korven {
namespace {

TEST(ValidateDate, AcceptsRealDatesAndNormalisesThem) {
  struct Case {
    const char* typed;
    const char* normalised;
  };
  // A seven-character date gets a zero in front, other separators become dashes, and 02-29-00
  // passes because year 00 counts as a leap year.
  const Case cases[] = {
      {"1-05-92", "01-05-92"}, {"12/31/99", "12-31-99"}, {"02-29-92", "02-29-92"},
      {"02-29-00", "02-29-00"}, {"04-30-92", "04-30-92"}, {"12.01.26", "12-01-26"},
  };
  for (const Case& c : cases) {
    // Starts at the opposite of the expected value, so the check fails if ValidateDate leaves ok
    // unwritten.
    int ok = 0;
    EXPECT_EQ(ValidateDate(c.typed, ok), c.normalised) << c.typed;
    EXPECT_EQ(ok, -1) << c.typed;
  }
}

TEST(ValidateDate, RefusesOthersAndGivesTheTextBack) {
  // Each of these would read as a real date from its character codes: ":"
  // as 10, ";" as 11, "A" as 17, a blank as -16.
  for (const char* typed : {"0:-15-92", "01-0;-92", "01-05-9A", "01-05-9 ", "12-31-:2",
                            "0:-1;-::"}) {
    int ok = -1;
    EXPECT_EQ(ValidateDate(typed, ok), typed) << typed;
    EXPECT_EQ(ok, 0) << typed;
  }
  // 1-5-92 is padded to 001-5-92, which reads month 0.
  for (const char* typed : {"02-29-93", "04-31-92", "13-01-92", "00-10-92", "01-00-92", "1-5-92",
                            "02-30-00", "UNKNOWN", ""}) {
    int ok = -1;
    EXPECT_EQ(ValidateDate(typed, ok), typed) << typed;
    EXPECT_EQ(ok, 0) << typed;
  }
}

}  // namespace
}  // namespace korven
