#include "msgtools/postshft_numbers.h"

#include <stdexcept>

namespace korven::postshft {

namespace {
// (lo + hi) / 2 rounded to the nearest integer, halves to even, as the
// host's bisection computes it: 1 and 4 give 2, 2 and 5 give 4.
int RoundedMidpoint(int lo, int hi) {
  const int sum = lo + hi;
  const int half = sum / 2;
  if (sum % 2 == 0) return half;
  return half % 2 == 0 ? half : half + 1;
}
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
}

int NumberTables::FindOldNumber(int32_t key) const {
  int lo = 0, hi = count_ + 1;
  while (hi - lo != 1) {
    const int mid = RoundedMidpoint(lo, hi);
    const int32_t entry = old_[std::size_t(mid)];
    if (entry == key) return mid;
    if (entry > key) hi = mid;
    else lo = mid;
  }
  return 0;
}

}  // namespace korven::postshft
