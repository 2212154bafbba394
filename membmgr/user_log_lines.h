#pragma once
// The two text files a pack appends to: the purge log USERS.GON and the
// user-count samples of USERGRAF.DAT. Lines are given without their line
// end; the text writer adds CR LF.
#include <cstdint>
#include <string>

#include "membmgr/user_record.h"

namespace korven {

// "<UserName, all 31 characters> Purged on MM-DD-YY.  Last Logon: MM-DD-YY."
// packDate is the date of the pack as MM-DD-YY.
std::string FormatPurgeLogLine(const UserRecord& user, const std::string& packDate);

// "MM-DD-YYYY, 123 ": the date of the pack, a comma, and the users kept as a
// number item (sign place, digits, one blank).
std::string FormatUsageSample(const std::string& date, int32_t keptUsers);

struct UsageSample {
  std::string date;  // MM-DD-YYYY as written
  int16_t users = 0;
};

enum class SampleStatus {
  Ok,
  Blank,           // a line of blanks only: no sample
  MissingCount,    // only one item on the line
  CountTooLarge,   // the count does not fit 16 bits
  CountNotANumber, // the count item is not a number ("many", "12x")
};

// Reads a line as two items (lib/input_items.h): the date text and the
// count, rounded to a whole number (halves to even); further items on the
// line are not read. Anything but Ok leaves sample unchanged.
SampleStatus ParseUsageSample(const std::string& line, UsageSample& sample);

}  // namespace korven
