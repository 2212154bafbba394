/*
 * Looks up a caller's record number by name, halving a sorted index or reading an unsorted one
 * from the front.
 */
#include "membmgr/user_index_search.h"

#include "lib/bisection.h"
#include "membmgr/user_index.h"
#include "platform/numbers.h"

namespace korven {

std::optional<int16_t> BisectUserIndex(pc::RecordFile& index, int64_t hi, const std::string& key) {
  // std::string compares bytes as unsigned, the order of the sort.
  const int64_t found =
      Bisect(hi, [&](int64_t n) { return UserIndexEntry(index.get(n)).IndexName().compare(key); });
  // 0 is the exclusive lower bound, never an entry, so it can mean "not found".
  if (!found) return std::nullopt;
  return UserIndexEntry(index.get(found)).RecordNumber();
}

std::optional<int16_t> ScanUserIndex(pc::RecordFile& index, int64_t count, const std::string& key) {
  for (int64_t n = 1; n <= count; ++n) {
    const UserIndexEntry entry(index.get(n));
    // All 31 stored bytes count, so key must carry the same padding.
    if (entry.IndexName() == key) return entry.RecordNumber();
  }
  return std::nullopt;
}

}  // namespace korven
