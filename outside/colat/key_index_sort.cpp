#include "outside/colat/key_index_sort.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "outside/colat/packed_key.h"
#include "outside/colat/parallel_sort.h"
#include "outside/colat/positional_file.h"
#include "outside/colat/sort_error.h"

namespace colat {
namespace {

// Records gathered by one thread at a time.
constexpr std::size_t GatherBytes = 1u << 20;

// A record's number and the first 16 bytes of its packed key, big-endian,
// so that most comparisons never reach the key table.
struct IndexEntry {
  std::uint64_t hi = 0, lo = 0;
  std::uint32_t record = 0;
};

}  // namespace

bool suitsKeyIndexSort(const SortSpec& spec, std::uint64_t bytes) {
  const std::size_t len = spec.recordLength;
  if (len == 0 || spec.keys.empty() || bytes < MinIndexSortBytes || bytes % len != 0) return false;
  if (bytes / len > UINT32_MAX) return false;
  return sizeof(IndexEntry) + packedKeyWidth(spec) < len / 2;
}

SortStats sortByKeyIndex(const std::string& linuxPath, std::uint64_t bytes, ByteSink& output,
                         const SortSpec& spec, std::size_t windowBytes) {
  const PositionalFile file(linuxPath);
  const std::size_t len = spec.recordLength, width = packedKeyWidth(spec);
  const std::size_t count = static_cast<std::size_t>(bytes / len);
  const std::size_t perBlock = std::max<std::size_t>(1, GatherBytes / len);
  const std::size_t blocks = (count + perBlock - 1) / perBlock;
  const unsigned threads = sortThreads();

  std::vector<char> keys(count * width);
  std::vector<IndexEntry> entries(count);
  auto slice = [&](std::size_t part, std::size_t parts) {
    return std::pair(blocks * part / parts, blocks * (part + 1) / parts);
  };
  forEachInParallel(threads, [&](std::size_t part) {
    std::vector<char> buf(perBlock * len);
    const auto [first, last] = slice(part, threads);
    for (std::size_t b = first; b < last; ++b) {
      const std::size_t r0 = b * perBlock, n = std::min(perBlock, count - r0);
      file.readAt(std::uint64_t(r0) * len, buf.data(), n * len);
      for (std::size_t i = 0; i < n; ++i) {
        char* key = keys.data() + (r0 + i) * width;
        packKey(buf.data() + i * len, spec, key);
        entries[r0 + i] = IndexEntry{bigEndianPrefix(key, width), width > 8 ? bigEndianPrefix(key + 8, width - 8) : 0,
                                     static_cast<std::uint32_t>(r0 + i)};
      }
    }
  });

  const char* table = keys.data();
  parallelStableSort(entries, [&](const IndexEntry& a, const IndexEntry& b) {
    if (a.hi != b.hi) return a.hi < b.hi;
    if (a.lo != b.lo) return a.lo < b.lo;
    return width > 16 &&
           std::memcmp(table + std::size_t(a.record) * width + 16, table + std::size_t(b.record) * width + 16,
                       width - 16) < 0;
  });

  // Each record's place in the output. The output is then made a window at
  // a time: the input is read through in order (large reads, from the page
  // cache after the first pass) and every record whose place falls in the
  // window is copied there, so memory holds one window, not the input, and no
  // record is read on its own.
  std::vector<std::uint32_t> place(count);
  for (std::size_t p = 0; p < count; ++p) place[entries[p].record] = static_cast<std::uint32_t>(p);
  std::vector<IndexEntry>().swap(entries);
  const std::size_t perWindow = std::max<std::size_t>(1, windowBytes / len);
  std::vector<char> window(std::min(perWindow, count) * len);
  for (std::size_t w0 = 0; w0 < count; w0 += perWindow) {
    const std::size_t w1 = std::min(count, w0 + perWindow);
    forEachInParallel(threads, [&](std::size_t part) {
      std::vector<char> buf(perBlock * len);
      std::vector<char> key(width);
      const auto [first, last] = slice(part, threads);
      for (std::size_t b = first; b < last; ++b) {
        const std::size_t r0 = b * perBlock, n = std::min(perBlock, count - r0);
        file.readAt(std::uint64_t(r0) * len, buf.data(), n * len);
        for (std::size_t i = 0; i < n; ++i) {
          const std::size_t p = place[r0 + i];
          if (p < w0 || p >= w1) continue;
          const char* record = buf.data() + i * len;
          packKey(record, spec, key.data());
          if (std::memcmp(key.data(), table + (r0 + i) * width, width) != 0)
            throw SortError(linuxPath + " was changed while it was sorted");
          std::memcpy(window.data() + (p - w0) * len, record, len);
        }
      }
    });
    output.write(window.data(), (w1 - w0) * len);
  }
  SortStats stats;
  stats.records = count;
  return stats;
}

}  // namespace colat
