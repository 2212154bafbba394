// The two tables of XFERRNK, their ranking and the report they make.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <functional>
#include <utility>

#include "lib/byte_order.h"
#include "stats/xferrnk.h"

namespace korven::xferrnk {

namespace {
constexpr std::size_t kEntryWidth = 36, kNameWidth = 30, kCountWidth = 3;
constexpr std::size_t kLineAfter = 60;  // a line is ended once it grows past this
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kFirstSlots = 1024;

// An entry's place in the ranking as three words compared in turn: its
// count (more first), then its name, of which the first 16 bytes stand here
// as two words (zero past its end). Entries whose words agree are told
// apart by their whole names.
struct RankKey {
  uint64_t words[3];
  std::size_t entry;
};

RankKey KeyOf(const TransferTable& table, std::size_t entry) {
  const std::string& name = table[entry].name;
  const std::size_t size = name.size();
  // The sign bit flipped gives the counts' order as unsigned words; all bits
  // flipped turns it round.
  const uint64_t rank = ~(uint64_t(table[entry].count) ^ (uint64_t(1) << 63));
  return {{rank, OrderWord(name.data(), std::min<std::size_t>(size, 8)),
           size > 8 ? OrderWord(name.data() + 8, std::min<std::size_t>(size - 8, 8)) : 0},
          entry};
}

// The keys in the order of their words, a byte at a time from the least
// significant (each pass keeps the order of the ones before it); a byte that
// all keys share needs no pass.
void SortByWords(std::vector<RankKey>& keys) {
  const std::size_t n = keys.size();
  if (n < 2) return;
  uint64_t differs[3] = {};  // the bits in which some key differs from the first
  for (const RankKey& key : keys)
    for (int w = 0; w < 3; ++w) differs[w] |= key.words[w] ^ keys[0].words[w];
  std::vector<RankKey> moved(n);
  std::array<uint32_t, 256> count;
  for (int w = 2; w >= 0; --w)
    for (int shift = 0; shift < 64; shift += 8) {
      if (((differs[w] >> shift) & 0xFF) == 0) continue;
      count.fill(0);
      for (const RankKey& key : keys) ++count[(key.words[w] >> shift) & 0xFF];
      uint32_t at = 0;
      for (uint32_t& c : count) at += std::exchange(c, at);
      for (const RankKey& key : keys) moved[count[(key.words[w] >> shift) & 0xFF]++] = key;
      keys.swap(moved);
    }
}

bool SameWords(const RankKey& i, const RankKey& j) {
  return i.words[0] == j.words[0] && i.words[1] == j.words[1] && i.words[2] == j.words[2];
}

void AppendEntry(std::string& out, const TransferCount& entry) {
  char digits[24];
  const std::string_view count(digits, std::size_t(std::to_chars(digits, digits + sizeof digits,
                                                                 entry.count).ptr - digits));
  const std::size_t countWidth = std::max(count.size(), kCountWidth);
  const std::size_t nameWidth = kNameWidth + kCountWidth - std::min(countWidth, kNameWidth);
  const std::size_t start = out.size();
  const std::string_view name = std::string_view(entry.name).substr(0, nameWidth);
  out += name;
  out.append(nameWidth - name.size(), ' ');
  out.append(countWidth - count.size(), ' ');
  out += count;
  out.resize(start + kEntryWidth, ' ');
}

// The report on its way to the file: handed over a piece at a time at line
// ends, so that no copy of the whole report is built.
class ReportOut {
 public:
  explicit ReportOut(const ReportSink& write) : write_(write) {}
  std::string& Text() { return text_; }
  void EndLine() {
    text_ += kLineEnd;
    if (text_.size() >= kPiece) Flush();
  }
  void Line(std::string_view line) {
    text_ += line;
    EndLine();
  }
  void Flush() {
    if (!text_.empty()) write_(text_);
    text_.clear();
  }

 private:
  static constexpr std::size_t kPiece = 64 * 1024;
  const ReportSink& write_;
  std::string text_;
};

void AddSection(ReportOut& out, std::string_view title, const TransferTable& table) {
  out.Line(title);
  out.Line(std::string(title.size(), '-'));
  out.Line(" ");
  std::size_t onLine = 0;  // bytes of the line being filled
  for (const TransferCount& entry : table) {
    AppendEntry(out.Text(), entry);
    onLine += kEntryWidth;
    if (onLine > kLineAfter) {
      out.EndLine();
      onLine = 0;
    }
  }
  if (onLine > 0) out.EndLine();
  out.Line(" ");
}
}  // namespace

void TransferTally::Count(std::string_view name) {
  if ((table_.size() + 1) * 2 > slots_.size()) Grow();
  const auto hash = uint32_t(std::hash<std::string_view>{}(name));
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.entry == 0) {
      if (table_.size() == UINT32_MAX) throw std::length_error("more callers than the tally numbers");
      table_.push_back({std::string(name), 1});
      slot = {hash, uint32_t(table_.size())};
      return;
    }
    if (slot.hash == hash && table_[slot.entry - 1].name == name) {
      ++table_[slot.entry - 1].count;
      return;
    }
  }
}

void TransferTally::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max(kFirstSlots, old.size() * 2), Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.entry == 0) continue;
    std::size_t at = slot.hash & mask;
    while (slots_[at].entry != 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

void RankTable(pc::Machine& m, TransferTable& table) {
  // The names are unique, so the ranking is a total order and any sort gives
  // the one result the halving-gap passes would; their dots are still shown.
  if (table.size() > UINT32_MAX) throw std::length_error("more callers than the ranking counts");
  std::vector<RankKey> keys;
  keys.reserve(table.size());
  for (std::size_t entry = 0; entry < table.size(); ++entry) keys.push_back(KeyOf(table, entry));
  SortByWords(keys);
  // Names that share their first 16 bytes (or differ only in zero bytes
  // there) at one count, by the names whole.
  for (std::size_t first = 0; first < keys.size();) {
    std::size_t end = first + 1;
    while (end < keys.size() && SameWords(keys[first], keys[end])) ++end;
    if (end - first > 1)
      std::sort(keys.begin() + std::ptrdiff_t(first), keys.begin() + std::ptrdiff_t(end),
                [&](const RankKey& i, const RankKey& j) { return table[i.entry].name < table[j.entry].name; });
    first = end;
  }
  // Each entry moved to its rank in place, along the cycles of the order
  // (a key whose entry is its own place is placed), so that no second table
  // is made.
  for (std::size_t start = 0; start < keys.size(); ++start) {
    if (keys[start].entry == start) continue;
    TransferCount held = std::move(table[start]);
    for (std::size_t at = start;;) {
      const std::size_t from = keys[at].entry;
      keys[at].entry = at;
      if (from == start) {
        table[at] = std::move(held);
        break;
      }
      table[at] = std::move(table[from]);
      at = from;
    }
  }
  for (std::size_t gap = table.size();;) {
    m.con.print(".");
    gap /= 2;
    if (gap == 0) return;
  }
}

std::string EntryText(const TransferCount& entry) {
  std::string text;
  AppendEntry(text, entry);
  return text;
}

void WriteReportText(const TransferTable& downloads, const TransferTable& uploads,
                     const ReportSink& write) {
  ReportOut out(write);
  AddSection(out, "Downloaders", downloads);
  if (!uploads.empty()) AddSection(out, "Uploaders", uploads);
  out.Flush();
}

}  // namespace korven::xferrnk
