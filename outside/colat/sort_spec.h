#pragma once
// What one sort is asked to do: the record framing and the keys.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace colat {

struct SortKey {
  static constexpr std::size_t ToEnd = std::numeric_limits<std::size_t>::max();
  std::size_t offset = 0;     // 0-based
  std::size_t width = ToEnd;  // ToEnd: to the end of the record
  bool descending = false;
};

struct SortSpec {
  std::size_t recordLength = 0;  // 0: CR LF text lines
  std::vector<SortKey> keys;     // most significant first; empty: the whole record
};

// The bytes of a record that a key covers; fewer (or none) when the record
// ends inside the key.
inline std::string_view keyBytes(std::string_view record, const SortKey& key) {
  if (key.offset >= record.size()) return {};
  return record.substr(key.offset, key.width);
}

// Keys compare as unsigned bytes. A byte missing because the record ends
// inside the key is lower than any byte, so a shorter key sorts first
// (ascending) and last (descending). Returns <0, 0 or >0.
inline int compareRecords(std::string_view a, std::string_view b,
                          const std::vector<SortKey>& keys) {
  static const std::vector<SortKey> wholeRecord{SortKey{}};
  for (const SortKey& key : keys.empty() ? wholeRecord : keys) {
    std::string_view x = keyBytes(a, key), y = keyBytes(b, key);
    std::size_t n = std::min(x.size(), y.size());
    int r = n ? std::memcmp(x.data(), y.data(), n) : 0;
    if (r == 0) r = (x.size() > y.size()) - (x.size() < y.size());
    if (r != 0) return key.descending ? -r : r;
  }
  return 0;
}

}  // namespace colat
