#include "lib/bisection.h"

namespace korven {

int64_t Bisect(int64_t upper, const std::function<int(int64_t)>& orderAt, Midpoint midpoint) {
  int64_t lo = 0, hi = upper;
  while (hi - lo > 1) {
    int64_t mid = (lo + hi) / 2;
    // lo + hi odd: the half goes to the even neighbour.
    if (midpoint == Midpoint::RoundHalfEven && (lo + hi) % 2 != 0 && mid % 2 != 0) ++mid;
    const int order = orderAt(mid);
    if (order == 0) return mid;
    (order > 0 ? hi : lo) = mid;
  }
  return 0;
}

}  // namespace korven
