#include "stats/transfer_log.h"

#include "lib/strings.h"

namespace korven {

namespace {
constexpr int kTrimBothEnds = 3;
const std::string kNoField;
}  // namespace

TransferLogRecord::TransferLogRecord(const std::string& line) : line_(line) {
  ParseDelimited(line_, ",", fields_, count_, kTrimBothEnds);
}

const std::string& TransferLogRecord::Field(int n) const {
  return n >= 1 && n <= count_ ? fields_[std::size_t(n)] : kNoField;
}

bool TransferLogRecord::IsRejectedUpload() const {
  return line_.starts_with("(U)") && WellFormed();
}

bool MarksDownload(std::string_view line) { return line.size() >= 2 && line[1] == 'D'; }

std::string ShortTransferDate(const std::string& date) {
  const std::string tail = date.size() > 2 ? date.substr(date.size() - 2) : date;
  return date.substr(0, 6) + tail;
}


}  // namespace korven
