/*
 * Fills the old and new number tables and finds a message's entry by bisection. Renumber covers
 * only the entries added so far, so the old numbers must all be in first.
 */
#include "msgtools/postshft_numbers.h"

#include <stdexcept>

#include "lib/bisection.h"

namespace korven::postshft {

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
  // With start 500, entries 1, 2 and 3 get 500, 501 and 502.
  for (int k = 1; k <= count_; ++k) new_[std::size_t(k)] = start + (k - 1);
}

int NumberTables::FindOldNumber(int32_t key) const {
  return int(Bisect(count_ + 1, [&](int64_t n) {
    const int32_t entry = old_[std::size_t(n)];
    return entry == key ? 0 : (entry > key ? 1 : -1);
  }));
}

}  // namespace korven::postshft
