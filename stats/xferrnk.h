#pragma once
// XFERRNK, the transfer ranking report: every caller that the transfer log
// names, with the files each downloaded and uploaded, in two ranked lists
// written to a text report, two callers to a line. No host file is changed.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/machine.h"

namespace korven::xferrnk {

inline constexpr std::string_view kProgram = "XFERRNK";
inline constexpr std::string_view kDefaultReport = "XFERRNK.TXT";

// One caller's transfers in one direction.
struct TransferCount {
  std::string name;
  int64_t count = 0;
};
using TransferTable = std::vector<TransferCount>;

// The callers of one direction, in the order they first appear.
class TransferTally {
 public:
  void Count(const std::string& name);
  const TransferTable& Table() const { return table_; }
  TransferTable& Table() { return table_; }

 private:
  TransferTable table_;
  std::unordered_map<std::string, std::size_t> position_;  // of each name in table_
};

// The ranked order: more transfers first, equal counts by name in ascending
// byte order. Prints one "." for every pass of a Shell sort with halving
// gaps and one for the gap reaching 0, as the host's own sort shows them.
void RankTable(pc::Machine& m, TransferTable& table);

// 36 characters: the name padded or cut to 30, the count right-justified in
// 3, three blanks. A count of more digits takes its room from the name, so
// the entry keeps its width and the count still ends in column 33.
std::string EntryText(const TransferCount& entry);

// The report's lines (without line ends): the downloaders' section always,
// the uploaders' only when there are any.
std::vector<std::string> ReportLines(const TransferTable& downloads, const TransferTable& uploads);

}  // namespace korven::xferrnk

int run_xferrnk(pc::Machine& m, const std::vector<std::string>& args);
