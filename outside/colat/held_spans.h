#pragma once
// Sorted records that are held where they were read go out from there:
// those that lie one after another in the held bytes (a file sorted again)
// as one span, uncopied.
#include <cstddef>
#include <utility>

namespace colat {

// For the count records of a sorted run, place(i) giving the offset and
// length of the i-th where it is held, calls span(from, to, first, last) for
// the held bytes [from, to) of records first to last - 1, each span at most
// limit bytes (a longer record is a span of its own).
template <class Place, class Span>
void forEachHeldSpan(std::size_t count, std::size_t limit, Place place, Span span) {
  for (std::size_t i = 0; i < count;) {
    const std::size_t first = i;
    const auto [from, length] = place(i);
    std::size_t to = from + length;
    for (++i; i < count; ++i) {
      const auto [offset, size] = place(i);
      if (offset != to || to - from >= limit) break;
      to += size;
    }
    span(from, to, first, i);
  }
}

}  // namespace colat
