#pragma once
// XFERRNK, the transfer ranking report: every caller that the transfer log
// names, with the files each downloaded and uploaded, in two ranked lists
// written to a text report, two callers to a line. No host file is changed.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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

// The callers of one direction, in the order they first appear. The names
// are found through an open-addressed table of their hashes: a log names a
// caller on every line.
class TransferTally {
 public:
  void Count(std::string_view name);
  const TransferTable& Table() const { return table_; }
  // For the ranking, once the counting is done: reordering the table leaves
  // the name lookup behind.
  TransferTable& Table() { return table_; }

 private:
  // Eight bytes, so that the table stays small enough to be cached.
  struct Slot {
    uint32_t hash = 0;   // the low half of the name's hash
    uint32_t entry = 0;  // position in table_ plus 1; 0 for an empty slot
  };
  void Grow();
  TransferTable table_;
  std::vector<Slot> slots_;  // a power of two, at most half of them taken
};

// The ranked order: more transfers first, equal counts by name in ascending
// byte order. Prints one "." for every pass of a Shell sort with halving
// gaps and one for the gap reaching 0, as the host's own sort shows them.
void RankTable(pc::Machine& m, TransferTable& table);

// 36 characters: the name padded or cut to 30, the count right-justified in
// 3, three blanks. A count of more digits takes its room from the name, so
// the entry keeps its width and the count still ends in column 33.
std::string EntryText(const TransferCount& entry);

// The report, with its line ends, handed to write in pieces that end at line
// ends: the downloaders' section always, the uploaders' only when there are any.
using ReportSink = std::function<void(std::string_view)>;
void WriteReportText(const TransferTable& downloads, const TransferTable& uploads,
                     const ReportSink& write);

}  // namespace korven::xferrnk

int run_xferrnk(pc::Machine& m, const std::vector<std::string>& args);
