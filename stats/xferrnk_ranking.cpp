// The two tables of XFERRNK, their ranking and the report they make.
#include <algorithm>
#include <utility>

#include "stats/xferrnk.h"

namespace korven::xferrnk {

namespace {
constexpr std::size_t kEntryWidth = 36, kNameWidth = 30, kCountWidth = 3;
constexpr std::size_t kLineAfter = 60;  // a line is written once the buffer grows past this

// Entry i before entry j in the ranking.
bool RanksBefore(const TransferCount& i, const TransferCount& j) {
  return i.count > j.count || (i.count == j.count && i.name < j.name);
}

void AddSection(std::vector<std::string>& lines, const std::string& title,
                const TransferTable& table) {
  lines.push_back(title);
  lines.push_back(std::string(title.size(), '-'));
  lines.push_back(" ");
  std::string buffer;
  for (const TransferCount& entry : table) {
    buffer += EntryText(entry);
    if (buffer.size() > kLineAfter) lines.push_back(std::exchange(buffer, {}));
  }
  if (!buffer.empty()) lines.push_back(buffer);
  lines.push_back(" ");
}
}  // namespace

void TransferTally::Count(const std::string& name) {
  const auto [at, added] = position_.try_emplace(name, table_.size());
  if (added)
    table_.push_back({name, 1});
  else
    ++table_[at->second].count;
}

void RankTable(pc::Machine& m, TransferTable& table) {
  // The names are unique, so the ranking is a total order and any sort gives
  // the one result the halving-gap passes would; their dots are still shown.
  std::sort(table.begin(), table.end(), RanksBefore);
  for (std::size_t gap = table.size();;) {
    m.con.print(".");
    gap /= 2;
    if (gap == 0) return;
  }
}

std::string EntryText(const TransferCount& entry) {
  std::string count = std::to_string(entry.count);
  if (count.size() < kCountWidth) count.insert(0, kCountWidth - count.size(), ' ');
  const std::size_t nameWidth = kNameWidth + kCountWidth - std::min(count.size(), kNameWidth);
  std::string text = entry.name.substr(0, nameWidth);
  text.resize(nameWidth, ' ');
  text += count;
  text.resize(kEntryWidth, ' ');
  return text;
}

std::vector<std::string> ReportLines(const TransferTable& downloads, const TransferTable& uploads) {
  std::vector<std::string> lines;
  AddSection(lines, "Downloaders", downloads);
  if (!uploads.empty()) AddSection(lines, "Uploaders", uploads);
  return lines;
}

}  // namespace korven::xferrnk
