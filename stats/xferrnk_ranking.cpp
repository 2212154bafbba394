// The two tables of XFERRNK, their ranking and the report they make.
#include <algorithm>
#include <array>
#include <bit>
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

// An entry's place in the ranking as three words compared in turn: its
// count (more first), then its name, of which the first 16 bytes stand here
// as two words (zero past its end). Entries whose words agree are told
// apart by their whole names.
void WordsOf(const TransferCount& entry, uint64_t words[3]) {
  const std::string_view name = entry.name;
  const std::size_t size = name.size();
  // The sign bit flipped gives the counts' order as unsigned words; all bits
  // flipped turns it round.
  words[0] = ~(uint64_t(entry.count) ^ (uint64_t(1) << 63));
  words[1] = OrderWord(name.data(), std::min<std::size_t>(size, 8));
  words[2] = size > 8 ? OrderWord(name.data() + 8, std::min<std::size_t>(size - 8, 8)) : 0;
}

bool RanksBefore(const TransferCount& i, const TransferCount& j) {
  return i.count != j.count ? i.count > j.count : i.name < j.name;
}

// The bits in which some entry's words differ from another's, taken in the
// words' order and packed into one word as far as it has room: the packed
// words order as the words do, wherever the room sufficed, and a bit that
// all entries share decides nothing. Each byte of the words is packed
// through a table of its 256 values.
class KeyPacker {
 public:
  KeyPacker(const uint64_t differs[3], int room) {
    for (int word = 0; word < 3 && bits_ < room; ++word)
      for (int shift = 56; shift >= 0 && bits_ < room; shift -= 8) {
        const unsigned mask = unsigned(differs[word] >> shift) & 0xFF;
        if (mask == 0) continue;
        Byte& byte = bytes_.emplace_back();
        byte.word = word;
        byte.shift = shift;
        byte.width = std::popcount(mask);
        for (unsigned value = 0; value < 256; ++value) {
          unsigned packed = 0;
          for (int bit = 7; bit >= 0; --bit)
            if (mask >> bit & 1) packed = packed << 1 | (value >> bit & 1);
          byte.packed[value] = uint8_t(packed);
        }
        // The last byte that finds room gives its leading bits.
        byte.drop = std::max(0, bits_ + byte.width - room);
        byte.width -= byte.drop;
        bits_ += byte.width;
      }
  }
  int Bits() const { return bits_; }
  uint64_t Pack(const uint64_t words[3]) const {
    uint64_t key = 0;
    for (const Byte& byte : bytes_)
      key = key << byte.width | unsigned(byte.packed[(words[byte.word] >> byte.shift) & 0xFF] >> byte.drop);
    return key;
  }

 private:
  struct Byte {
    int word, shift, width, drop;
    std::array<uint8_t, 256> packed;
  };
  std::vector<Byte> bytes_;
  int bits_ = 0;
};

// Keys of packed bits above an entry's number, in their order: a digit of at
// most 11 bits at a time from the least significant (each pass keeps the
// order of the ones before it), the counts of every digit taken in one pass.
void SortByBits(std::vector<uint64_t>& keys, int low, int bits) {
  if (bits == 0) return;
  constexpr int kMostDigit = 11;
  const int passes = (bits + kMostDigit - 1) / kMostDigit;
  const int digit = (bits + passes - 1) / passes;
  const std::size_t values = std::size_t(1) << digit;
  const uint64_t mask = values - 1;
  std::vector<uint32_t> counts(std::size_t(passes) * values);
  for (const uint64_t key : keys)
    for (int pass = 0; pass < passes; ++pass) ++counts[std::size_t(pass) * values + ((key >> (low + pass * digit)) & mask)];
  std::vector<uint64_t> moved(keys.size());
  for (int pass = 0; pass < passes; ++pass) {
    uint32_t* const count = counts.data() + std::size_t(pass) * values;
    uint32_t at = 0;
    for (std::size_t value = 0; value < values; ++value) at += std::exchange(count[value], at);
    const int shift = low + pass * digit;
    for (const uint64_t key : keys) moved[count[(key >> shift) & mask]++] = key;
    keys.swap(moved);
  }
}

void AppendEntry(std::string& out, const TransferCount& entry) {
  char digits[24];
  const std::string_view count(digits, std::size_t(std::to_chars(digits, digits + sizeof digits,
                                                                 entry.count).ptr - digits));
  const std::size_t countWidth = std::max(count.size(), kCountWidth);
  const std::size_t nameWidth = kNameWidth + kCountWidth - std::min(countWidth, kNameWidth);
  const std::string_view name = entry.name.substr(0, nameWidth);
  // The entry blank, then the name and the count put in their places.
  const std::size_t start = out.size();
  out.resize(start + kEntryWidth, ' ');
  char* const at = out.data() + start;
  name.copy(at, name.size());
  count.copy(at + nameWidth + countWidth - count.size(), count.size());
}

}  // namespace

template <class Table>
RankOrder RankTable(pc::Machine& m, const Table& table) {
  // The names are unique, so the ranking is a total order and any sort gives
  // the one result the halving-gap passes would; their dots are still shown.
  if (table.size() > UINT32_MAX) throw std::length_error("more callers than the ranking counts");
  const std::size_t n = table.size();
  RankOrder order(n);
  if (n == 1) order[0] = 0;
  if (n > 1) {
    // Each entry as one word: the packed bits of its words above its number.
    const int low = std::bit_width(n - 1);
    const uint64_t number = (uint64_t(1) << low) - 1;
    uint64_t first[3], differs[3] = {};
    WordsOf(table[0], first);
    for (std::size_t entry = 0; entry < n; ++entry) {
      uint64_t words[3];
      WordsOf(table[entry], words);
      for (int w = 0; w < 3; ++w) differs[w] |= words[w] ^ first[w];
    }
    const KeyPacker packer(differs, 64 - low);
    std::vector<uint64_t> keys(n);
    for (std::size_t entry = 0; entry < n; ++entry) {
      uint64_t words[3];
      WordsOf(table[entry], words);
      keys[entry] = (packer.Pack(words) << low) | entry;
    }
    SortByBits(keys, low, packer.Bits());
    // Entries whose packed bits agree (names that share their first 16
    // bytes, or differ only in zero bytes there, or bits past the room) by
    // their counts and whole names.
    for (std::size_t start = 0; start < n;) {
      std::size_t end = start + 1;
      while (end < n && keys[end] >> low == keys[start] >> low) ++end;
      if (end - start > 1)
        std::sort(keys.begin() + std::ptrdiff_t(start), keys.begin() + std::ptrdiff_t(end),
                  [&](uint64_t i, uint64_t j) { return RanksBefore(table[i & number], table[j & number]); });
      start = end;
    }
    for (std::size_t at = 0; at < n; ++at) order[at] = uint32_t(keys[at] & number);
  }
  for (std::size_t gap = n;;) {
    m.con.print(".");
    gap /= 2;
    if (gap == 0) return order;
  }
}

template RankOrder RankTable(pc::Machine&, const TransferTable&);
template RankOrder RankTable(pc::Machine&, const TransferTally&);

void ReportText::EndLine() {
  text_ += kLineEnd;
  if (text_.size() >= kPiece) Flush();
}

void ReportText::Line(std::string_view line) {
  text_ += line;
  EndLine();
}

void ReportText::Flush() {
  if (!text_.empty()) write_(text_);
  text_.clear();
}

void ReportText::Section(std::string_view title, const TransferTally& tally, const RankOrder& order) {
  Line(title);
  Line(std::string(title.size(), '-'));
  Line(" ");
  std::size_t onLine = 0;  // bytes of the line being filled
  for (const uint32_t caller : order) {
    AppendEntry(text_, tally[caller]);
    onLine += kEntryWidth;
    if (onLine > kLineAfter) {
      EndLine();
      onLine = 0;
    }
  }
  if (onLine > 0) EndLine();
  Line(" ");
}

std::string EntryText(const TransferCount& entry) {
  std::string text;
  AppendEntry(text, entry);
  return text;
}

}  // namespace korven::xferrnk
