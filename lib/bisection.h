#pragma once
// The bisection the host's programs use to find a key in a sorted record
// file: lo = 0, hi = an upper bound (the record count plus 1, by the caller's
// own rounding rule); while hi - lo is more than 1, look at record mid.
#include <cstdint>

namespace korven {

enum class Midpoint {
  RoundHalfEven,  // (lo + hi) / 2 rounded to the nearest, a half to the even neighbour
  Truncate,       // (lo + hi) / 2 with the remainder dropped
};

// orderAt(n) compares record n with the key: negative when the record sorts
// before it, 0 when it is the key, positive when it sorts after it. Returns
// the record number found, or 0. A template, so that the probe is inlined
// into the search: the searches run once per record of a pass.
template <typename OrderAt>
int64_t Bisect(int64_t upper, OrderAt&& orderAt, Midpoint midpoint = Midpoint::RoundHalfEven) {
  int64_t lo = 0, hi = upper;
  while (hi - lo > 1) {
    int64_t mid = (lo + hi) / 2;
    // lo + hi odd: the half goes to the even neighbour (lo and hi are never
    // negative, so the low bits say odd).
    if (midpoint == Midpoint::RoundHalfEven) mid += (lo + hi) & mid & 1;
    const int order = orderAt(mid);
    if (order == 0) return mid;
    // Selects rather than branches: which half comes next is a coin toss
    // that a branch would mispredict half the time.
    const bool after = order > 0;
    hi = after ? mid : hi;
    lo = after ? lo : mid;
  }
  return 0;
}

}  // namespace korven
