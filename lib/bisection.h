#pragma once
// The bisection the host's programs use to find a key in a sorted record
// file: lo = 0, hi = an upper bound (the record count plus 1, by the caller's
// own rounding rule); while hi - lo is more than 1, look at record mid.
#include <cstdint>
#include <functional>

namespace korven {

enum class Midpoint {
  RoundHalfEven,  // (lo + hi) / 2 rounded to the nearest, a half to the even neighbour
  Truncate,       // (lo + hi) / 2 with the remainder dropped
};

// orderAt(n) compares record n with the key: negative when the record sorts
// before it, 0 when it is the key, positive when it sorts after it. Returns
// the record number found, or 0.
int64_t Bisect(int64_t upper, const std::function<int(int64_t)>& orderAt,
               Midpoint midpoint = Midpoint::RoundHalfEven);

}  // namespace korven
