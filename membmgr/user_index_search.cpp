#include "membmgr/user_index_search.h"

#include "membmgr/user_index.h"
#include "platform/numbers.h"

namespace korven {

std::optional<int16_t> BisectUserIndex(pc::RecordFile& index, int64_t hi, const std::string& key) {
  int64_t lo = 0;
  while (hi - lo != 1 && hi > lo) {
    const int64_t mid = int64_t(pc::roundHalfEven(double(lo + hi) / 2));
    const UserIndexEntry entry(index.get(mid));
    // std::string compares bytes as unsigned, the order of the sort.
    const int order = entry.IndexName().compare(key);
    if (order == 0) return entry.RecordNumber();
    (order > 0 ? hi : lo) = mid;
  }
  return std::nullopt;
}

std::optional<int16_t> ScanUserIndex(pc::RecordFile& index, int64_t count, const std::string& key) {
  for (int64_t n = 1; n <= count; ++n) {
    const UserIndexEntry entry(index.get(n));
    if (entry.IndexName() == key) return entry.RecordNumber();
  }
  return std::nullopt;
}

}  // namespace korven
