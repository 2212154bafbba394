#include "stats/talyfeed_history.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "catalog/catalog_records.h"
#include "lib/bisection.h"

namespace korven {

namespace {
constexpr std::size_t kNameLength = 12;  // FileName, the record's first field

// Bytes at p read most significant first, so that the words compare as the
// bytes do as unsigned bytes.
template <typename Word>
Word BigEndianAt(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::little) {
    if constexpr (sizeof w == 8) return __builtin_bswap64(w);
    else return __builtin_bswap32(w);
  }
  return w;
}

// Two names of kNameLength bytes in the host's string order, without a call
// per probe.
int CompareNames(const char* a, const char* b) {
  const auto high = BigEndianAt<uint64_t>(a), keyHigh = BigEndianAt<uint64_t>(b);
  if (high != keyHigh) return high < keyHigh ? -1 : 1;
  const auto low = BigEndianAt<uint32_t>(a + 8), keyLow = BigEndianAt<uint32_t>(b + 8);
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
