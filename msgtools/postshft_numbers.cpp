/*
 * Maps old message numbers to new ones through the entry number both tables share. Add fills the
 * old table in record order; Renumber, called after the last Add, fills the new one and prepares
 * the lookup. FindOldNumber then reads the direct table or bisects.
 */
#include "msgtools/postshft_numbers.h"

#include <stdexcept>

#include "lib/bisection.h"

namespace korven::postshft {

namespace {
// The direct table is made for at most this many places per message.
constexpr int64_t kMaxSpread = 16;
}  // namespace

NumberTables::NumberTables(int capacity)
    : capacity_(capacity),
      old_(std::size_t(capacity < 0 ? 0 : capacity) + 1, 0),
      new_(old_.size(), 0) {
  if (capacity < 0) throw std::invalid_argument("negative table capacity");
}

void NumberTables::Add(int32_t oldNumber) {
  if (count_ >= capacity_) throw std::length_error("number table full");
  old_[std::size_t(++count_)] = oldNumber;
}

void NumberTables::Renumber(int32_t start) {
  for (int k = 1; k <= count_; ++k) new_[std::size_t(k)] = start + (k - 1);
  byNumber_.clear();
  if (count_ == 0) return;
  const int64_t span = int64_t(old_[std::size_t(count_)]) - old_[1] + 1;
  // Ten entries from 100 to 5100 span 5001 places, above 16 * 10 + 16 = 176, so byNumber_ stays
  // empty.
  if (span > kMaxSpread * int64_t(count_) + kMaxSpread) return;
  byNumber_.assign(std::size_t(span), 0);
  for (int k = 1; k <= count_; ++k) byNumber_[std::size_t(int64_t(old_[std::size_t(k)]) - old_[1])] = k;
}

int NumberTables::FindOldNumber(int32_t key) const {
  if (!byNumber_.empty()) {
    const int64_t at = int64_t(key) - old_[1];
    // For old numbers 5, 7, 9, key 7 gives entry 2 and key 6 gives 0.
    return at < 0 || at >= int64_t(byNumber_.size()) ? 0 : byNumber_[std::size_t(at)];
  }
  return int(Bisect(count_ + 1, [&](int64_t n) {
    const int32_t entry = old_[std::size_t(n)];
    return entry == key ? 0 : (entry > key ? 1 : -1);
  }));
}

}  // namespace korven::postshft
