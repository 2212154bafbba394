#include "stats/talyfeed_history.h"

#include "catalog/catalog_records.h"
#include "lib/bisection.h"
#include "platform/numbers.h"

namespace korven {

int64_t FindHistoryRecord(pc::RecordFile& history, int64_t count, const std::string& key) {
  // std::string compares chars as unsigned bytes, the host's string order.
  return Bisect(count + 1,
                [&](int64_t n) { return FileHistRecord(history.get(n)).FileName().compare(key); });
}

}  // namespace korven
