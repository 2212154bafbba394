#include "stats/talyfeed_history.h"

#include "catalog/catalog_records.h"
#include "platform/numbers.h"

namespace korven {

int64_t FindHistoryRecord(pc::RecordFile& history, int64_t count, const std::string& key) {
  int64_t lo = 0, hi = count + 1;
  while (hi - lo != 1) {
    const auto mid = static_cast<int64_t>(pc::roundHalfEven(static_cast<double>(lo + hi) / 2));
    const std::string name = FileHistRecord(history.get(mid)).FileName();
    // std::string compares chars as unsigned bytes, the host's string order.
    const int order = name.compare(key);
    if (order == 0) return mid;
    if (order > 0)
      hi = mid;
    else
      lo = mid;
  }
  return 0;
}

}  // namespace korven
