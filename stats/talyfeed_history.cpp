#include "stats/talyfeed_history.h"

#include "catalog/catalog_records.h"
#include "lib/bisection.h"
#include "platform/numbers.h"

namespace korven {

namespace {
constexpr std::size_t kNameLength = 12;  // FileName, the record's first field
}  // namespace

int64_t FindHistoryRecord(pc::RecordFile& history, int64_t count, const std::string& key) {
  // std::string compares chars as unsigned bytes, the host's string order.
  return Bisect(count + 1, [&](int64_t n) {
    // A held history is searched in place: no copy of each record probed.
    const std::string_view held = history.heldRecord(n);
    if (held.size() >= kNameLength) return std::string_view(held.data(), kNameLength).compare(key);
    return HistoryRecord(history, n).FileName().compare(key);
  });
}

FileHistRecord HistoryRecord(pc::RecordFile& history, int64_t n) {
  // A torn last record is held short and zero-padded here, as get() pads it.
  const std::string_view held = history.heldRecord(n);
  return held.empty() ? FileHistRecord(history.get(n)) : FileHistRecord(held);
}

}  // namespace korven
