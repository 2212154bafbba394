/*
 * Both ways of reading set the line view first and then split it, so the fields point into
 * whichever buffer holds the line.
 */
#include "stats/transfer_log.h"

#include <algorithm>

#include "lib/strings.h"

namespace korven {

namespace {
constexpr int kTrimBothEnds = 3;
}  // namespace

void TransferLogRecord::Read(std::string_view line, int fields) {
  line_.assign(line);
  view_ = line_;
  Split(fields);
}

bool TransferLogRecord::ReadFrom(pc::TextReader& log, int fields) {
  if (!log.readLine(view_)) return false;
  Split(fields);
  return true;
}

void TransferLogRecord::Split(int fields) {
  // A negative count becomes 0; converted to unsigned it would be a huge limit.
  SplitDelimited(view_, ',', fields_, kTrimBothEnds, std::size_t(std::max(fields, 0)));
}

bool TransferLogRecord::IsRejectedUpload() const {
  // Fails after a read limited to fewer than eight fields.
  return view_.starts_with("(U)") && WellFormed();
}

bool MarksDownload(std::string_view line) { return line.size() >= 2 && line[1] == 'D'; }

std::string ShortTransferDate(std::string_view date) {
  const std::string_view tail = date.size() > 2 ? date.substr(date.size() - 2) : date;
  // "01-02-1995" gives "01-02-", then "95"; a shorter date repeats characters.
  std::string shortDate(date.substr(0, 6));
  shortDate += tail;
  return shortDate;
}

}  // namespace korven
