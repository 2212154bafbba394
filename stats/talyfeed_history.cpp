#include "stats/talyfeed_history.h"

#include <string_view>

#include "catalog/catalog_records.h"
#include "lib/bisection.h"
#include "lib/byte_order.h"

namespace korven {

namespace {
constexpr std::size_t kNameLength = 12;  // FileName, the record's first field

// Two names of kNameLength bytes in the host's string order, without a call
// per probe.
int CompareNames(const char* a, const char* b) {
  const uint64_t high = OrderWord(a, 8), keyHigh = OrderWord(b, 8);
  if (high != keyHigh) return high < keyHigh ? -1 : 1;
  const uint64_t low = OrderWord(a + 8, 4), keyLow = OrderWord(b + 8, 4);
  return low < keyLow ? -1 : low > keyLow ? 1 : 0;
}
}  // namespace

int64_t FindHistoryRecord(pc::RecordFile& history, int64_t count, const std::string& key) {
  // Names compare as unsigned bytes, the host's string order (std::string's too).
  const bool fullKey = key.size() == kNameLength;
  return Bisect(count + 1, [&](int64_t n) {
    // A held history is searched in place: no copy of each record probed.
    const std::string_view held = history.heldRecord(n);
    if (held.size() < kNameLength) return HistoryRecord(history, n).FileName().compare(key);
    return fullKey ? CompareNames(held.data(), key.data())
                   : std::string_view(held.data(), kNameLength).compare(key);
  });
}

FileHistRecord HistoryRecord(pc::RecordFile& history, int64_t n) {
  // A torn last record is held short and zero-padded here, as get() pads it.
  const std::string_view held = history.heldRecord(n);
  return held.empty() ? FileHistRecord(history.get(n)) : FileHistRecord(held);
}

}  // namespace korven
