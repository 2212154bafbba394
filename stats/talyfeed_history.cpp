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

HistoryIndex::HistoryIndex(pc::RecordFile& history, int64_t count)
    : history_(history), count_(count) {
  if (count < 1 || count >= int64_t(UINT32_MAX) / 2) return;
  names_.reserve(std::size_t(count));
  for (int64_t n = 1; n <= count; ++n) {
    const std::string_view held = history.heldRecord(n);
    names_.push_back(held.size() >= kNameLength ? NameOf(held.data())
                                                : NameOf(HistoryRecord(history, n).FileName().data()));
    const Name& name = names_.back();
    if (n > 1) {
      const Name& before = names_[names_.size() - 2];
      if (before.high > name.high || (before.high == name.high && before.low >= name.low)) {
        names_.clear();  // out of order: bisected
        return;
      }
    }
  }
  std::size_t slots = 1;
  while (slots < 2 * names_.size()) slots *= 2;
  slots_.assign(slots, 0);
  for (std::size_t i = 0; i < names_.size(); ++i) {
    std::size_t at = Hash(names_[i]) & (slots - 1);
    while (slots_[at] != 0) at = (at + 1) & (slots - 1);
    slots_[at] = uint32_t(i + 1);
  }
}

int64_t HistoryIndex::Find(const std::string& key) const {
  if (names_.empty() || key.size() != kNameLength) return FindHistoryRecord(history_, count_, key);
  const Name name = NameOf(key.data());
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = Hash(name) & mask;; at = (at + 1) & mask) {
    const uint32_t record = slots_[at];
    if (record == 0) return 0;
    if (names_[record - 1] == name) return record;
  }
}

HistoryIndex::Name HistoryIndex::NameOf(const char* bytes) {
  return {OrderWord(bytes, 8), OrderWord(bytes + 8, 4)};
}

std::size_t HistoryIndex::Hash(const Name& name) {
  uint64_t h = (name.high ^ (name.low * 0x9E3779B97F4A7C15u)) * 0xFF51AFD7ED558CCDu;
  return std::size_t(h ^ (h >> 29));
}

FileHistRecord HistoryRecord(pc::RecordFile& history, int64_t n) {
  // A torn last record is held short and zero-padded here, as get() pads it.
  const std::string_view held = history.heldRecord(n);
  return held.empty() ? FileHistRecord(history.get(n)) : FileHistRecord(held);
}

}  // namespace korven
