#include "platform/dos_listing.h"

#include <algorithm>
#include <cstring>

namespace pc {

namespace {

// Below this many entries a group is sorted by comparison.
constexpr std::size_t kSmallGroup = 32;
constexpr int kKeyBytes = 12;

unsigned keyByte(const NameOrder& k, int depth) {
  return depth < 8 ? unsigned(k.head >> (56 - 8 * depth)) & 0xFF
                   : unsigned(k.tail >> (24 - 8 * (depth - 8))) & 0xFF;
}

struct Sorter {
  std::string_view spellings;
  ListedEntry* scratch;

  bool before(const ListedEntry& a, const ListedEntry& b) const {
    if (a.key != b.key) return a.key < b.key;
    return spellings.substr(a.at, a.length) < spellings.substr(b.at, b.length);
  }

  // Entries [first, first + n) agree in their first depth key bytes: they are
  // dealt into 256 groups by the next byte, and each group sorted in turn.
  void sort(ListedEntry* first, std::size_t n, int depth) {
    while (n >= kSmallGroup && depth < kKeyBytes) {
      std::size_t count[256] = {};
      for (std::size_t i = 0; i < n; ++i) ++count[keyByte(first[i].key, depth)];
      // All of one byte here: on to the next byte, with nothing moved.
      if (count[keyByte(first[0].key, depth)] == n) {
        ++depth;
        continue;
      }
      std::size_t start[256];
      std::size_t at = 0;
      for (int b = 0; b < 256; ++b) {
        start[b] = at;
        at += count[b];
      }
      for (std::size_t i = 0; i < n; ++i) scratch[start[keyByte(first[i].key, depth)]++] = first[i];
      std::memcpy(static_cast<void*>(first), scratch, n * sizeof(ListedEntry));
      at = 0;
      for (int b = 0; b < 256; ++b) {
        if (count[b] > 1) sort(first + at, count[b], depth + 1);
        at += count[b];
      }
      return;
    }
    std::sort(first, first + n, [&](const ListedEntry& a, const ListedEntry& b) { return before(a, b); });
  }
};

}  // namespace

void sortListed(std::vector<ListedEntry>& entries, std::string_view spellings) {
  // A byte at a time over the names (most are told apart within a byte or
  // two), then small groups and equal names by comparison.
  std::vector<ListedEntry> scratch(entries.size());
  Sorter{spellings, scratch.data()}.sort(entries.data(), entries.size(), 0);
}

}  // namespace pc
