/*
 * Builds the lines a pack appends and reads a usage sample back, testing its items in turn so that
 * the first failure decides the status.
 */
#include "membmgr/user_log_lines.h"

#include "lib/dates.h"
#include "lib/input_items.h"
#include "platform/numbers.h"

namespace korven {

std::string FormatPurgeLogLine(const UserRecord& user, const std::string& packDate) {
  return user.UserName() + " Purged on " + packDate + ".  Last Logon: " +
         UnpackDate(user.LastLogon()) + ".";
}

std::string FormatUsageSample(const std::string& date, int32_t keptUsers) {
  return date + "," + pc::intText(keptUsers) + " ";
}

SampleStatus ParseUsageSample(const std::string& line, UsageSample& sample) {
  const std::vector<std::string> items = SplitInputItems(line);
  if (items.empty()) return SampleStatus::Blank;
  if (items.size() < 2) return SampleStatus::MissingCount;
  if (!pc::isNumber(items[1])) return SampleStatus::CountNotANumber;
  const double count = pc::parseNumber(items[1]);
  // The range is tested before narrowing: a count of 40000, which FormatUsageSample can write from
  // its 32-bit argument, comes back as CountTooLarge.
  if (!pc::fitsInt16(count)) return SampleStatus::CountTooLarge;
  sample.date = items[0];
  sample.users = pc::toInt16(count);
  return SampleStatus::Ok;
}

}  // namespace korven
