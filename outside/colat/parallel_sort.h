#pragma once
// A stable sort on several threads: contiguous slices are sorted stably at
// once, then neighbouring slices merged pairwise (a merge takes the left
// slice's element first on ties), so the result is exactly that of one
// std::stable_sort over the whole range.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace colat {

// The threads a sort may use: the machine's processors, at most 16.
inline unsigned sortThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return std::clamp(n, 1u, 16u);
}

// Runs job(i) for i in [0, count) on count threads, the last on the calling
// thread; the first exception a job throws is thrown again once all are done.
template <class Job>
void forEachInParallel(std::size_t count, Job job) {
  std::vector<std::exception_ptr> failures(count);
  auto guarded = [&](std::size_t i) {
    try {
      job(i);
    } catch (...) {
      failures[i] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(count);
  for (std::size_t i = 0; i + 1 < count; ++i) {
    try {
      threads.emplace_back(guarded, i);
    } catch (const std::system_error&) {
      guarded(i);  // no thread to be had: the job runs here
    }
  }
  if (count > 0) guarded(count - 1);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& f : failures)
    if (f) std::rethrow_exception(f);
}

template <class T, class Less>
void parallelStableSort(std::vector<T>& items, Less less, unsigned threads = sortThreads()) {
  // Below this many items a thread costs more than it saves.
  constexpr std::size_t MinSlice = 1u << 12;
  std::size_t slices = 1;
  while (slices * 2 <= threads && items.size() / (slices * 2) >= MinSlice) slices *= 2;
  if (slices == 1) {
    std::stable_sort(items.begin(), items.end(), less);
    return;
  }
  std::vector<std::size_t> bound(slices + 1);
  for (std::size_t i = 0; i <= slices; ++i) bound[i] = items.size() * i / slices;
  forEachInParallel(slices, [&](std::size_t i) {
    std::stable_sort(items.begin() + std::ptrdiff_t(bound[i]), items.begin() + std::ptrdiff_t(bound[i + 1]),
                     less);
  });
  std::vector<T> other(items.size());
  std::vector<T>* from = &items;
  std::vector<T>* to = &other;
  for (std::size_t width = 1; width < slices; width *= 2) {
    forEachInParallel(slices / (2 * width), [&](std::size_t pair) {
      const std::size_t a = bound[2 * width * pair], m = bound[2 * width * pair + width],
                        b = bound[2 * width * (pair + 1)];
      std::merge(from->begin() + std::ptrdiff_t(a), from->begin() + std::ptrdiff_t(m),
                 from->begin() + std::ptrdiff_t(m), from->begin() + std::ptrdiff_t(b),
                 to->begin() + std::ptrdiff_t(a), less);
    });
    std::swap(from, to);
  }
  if (from != &items) items.swap(other);
}

}  // namespace colat
