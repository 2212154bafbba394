#include "platform/dos_listing.h"

#include <cstring>
#include <memory>

namespace pc {

namespace {

// Below this many entries a group is sorted by insertion.
constexpr std::size_t kSmallGroup = 32;
constexpr int kKeyBytes = 12;

unsigned keyByte(const NameOrder& k, int depth) {
  return depth < 8 ? unsigned(k.head >> (56 - 8 * depth)) & 0xFF
                   : unsigned(k.tail >> (24 - 8 * (depth - 8))) & 0xFF;
}

// Entries are dealt into 256 groups by a byte of their names and each group
// sorted in turn, the groups going back and forth between the entries and a
// spare array as deep as the names need; small groups, and names that agree
// in every byte, are sorted by insertion.
struct Sorter {
  std::string_view spellings;

  bool before(const ListedEntry& a, const ListedEntry& b) const {
    if (a.key.head != b.key.head) return a.key.head < b.key.head;
    if (a.key.tail != b.key.tail) return a.key.tail < b.key.tail;
    return spellings.substr(a.at, a.length) < spellings.substr(b.at, b.length);
  }

  void insertionSort(ListedEntry* a, std::size_t n) const {
    for (std::size_t i = 1; i < n; ++i) {
      const ListedEntry x = a[i];
      std::size_t j = i;
      for (; j > 0 && before(x, a[j - 1]); --j) a[j] = a[j - 1];
      a[j] = x;
    }
  }

  // The first byte from depth on in which the n entries differ, counted;
  // kKeyBytes when they agree in all.
  static int firstDifference(const ListedEntry* a, std::size_t n, int depth, std::size_t (&count)[256]) {
    for (; depth < kKeyBytes; ++depth) {
      std::memset(count, 0, sizeof count);
      for (std::size_t i = 0; i < n; ++i) ++count[keyByte(a[i].key, depth)];
      if (count[keyByte(a[0].key, depth)] != n) break;
    }
    return depth;
  }

  // Deals the n entries of from into to by their byte at depth; start is
  // where each group begins.
  static void deal(const ListedEntry* from, ListedEntry* to, std::size_t n, int depth,
                   const std::size_t (&count)[256], std::size_t (&start)[256]) {
    std::size_t at = 0;
    for (int b = 0; b < 256; ++b) {
      start[b] = at;
      at += count[b];
    }
    std::size_t next[256];
    std::memcpy(next, start, sizeof next);
    for (std::size_t i = 0; i < n; ++i) to[next[keyByte(from[i].key, depth)]++] = from[i];
  }

  // The n entries of data sorted in place; spare (as many) is overwritten.
  void sortIn(ListedEntry* data, ListedEntry* spare, std::size_t n, int depth) const {
    if (n < kSmallGroup) return insertionSort(data, n);
    std::size_t count[256], start[256];
    depth = firstDifference(data, n, depth, count);
    if (depth == kKeyBytes) return insertionSort(data, n);
    deal(data, spare, n, depth, count, start);
    for (int b = 0; b < 256; ++b)
      if (count[b] > 0) sortInto(spare + start[b], data + start[b], count[b], depth + 1);
  }

  // The n entries of from sorted into to; from is overwritten.
  void sortInto(ListedEntry* from, ListedEntry* to, std::size_t n, int depth) const {
    if (n < kSmallGroup) {
      std::memcpy(static_cast<void*>(to), from, n * sizeof *from);
      return insertionSort(to, n);
    }
    std::size_t count[256], start[256];
    depth = firstDifference(from, n, depth, count);
    if (depth == kKeyBytes) {
      std::memcpy(static_cast<void*>(to), from, n * sizeof *from);
      return insertionSort(to, n);
    }
    deal(from, to, n, depth, count, start);
    for (int b = 0; b < 256; ++b)
      if (count[b] > 0) sortIn(to + start[b], from + start[b], count[b], depth + 1);
  }
};

}  // namespace

void sortListed(std::vector<ListedEntry>& entries, std::string_view spellings) {
  const std::unique_ptr<ListedEntry[]> spare(new ListedEntry[entries.size()]);
  Sorter{spellings}.sortIn(entries.data(), spare.get(), entries.size(), 0);
}

}  // namespace pc
