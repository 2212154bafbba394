#include "outside/colat/key_index_sort.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "outside/colat/held_spans.h"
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

namespace {

// Records much longer than their keys, few enough to be numbered in an entry.
bool indexesWell(const SortSpec& spec, std::uint64_t bytes) {
  const std::size_t len = spec.recordLength;
  return len != 0 && !spec.keys.empty() && bytes / len <= UINT32_MAX &&
         sizeof(IndexEntry) + packedKeyWidth(spec) < len / 2;
}

}  // namespace

bool suitsKeyIndexSort(const SortSpec& spec, std::uint64_t bytes) {
  return indexesWell(spec, bytes) && bytes >= MinIndexSortBytes && bytes % spec.recordLength == 0;
}

namespace {

// Each record's packed key, in a table of their own, and the entries sorted
// into the records' order.
struct KeyIndex {
  std::size_t width = 0;
  std::vector<char> keys;
  std::vector<IndexEntry> entries;

  const char* key(std::size_t record) const { return keys.data() + record * width; }
  // Whether a record read again still has the key it was sorted on.
  bool matches(const char* record, std::size_t number, const SortSpec& spec, char* scratch) const {
    packKey(record, spec, scratch);
    return std::memcmp(scratch, key(number), width) == 0;
  }
};

std::pair<std::size_t, std::size_t> sliceOf(std::size_t blocks, std::size_t part, std::size_t parts) {
  return std::pair(blocks * part / parts, blocks * (part + 1) / parts);
}

// The key index of count records, read a block of perBlock records at a time
// on each of the threads: block(first record, records, buffer) gives the
// block's bytes, in the buffer or where they are held.
template <class Block>
KeyIndex indexKeys(std::size_t count, const SortSpec& spec, std::size_t perBlock, unsigned threads,
                   Block block) {
  KeyIndex index;
  index.width = packedKeyWidth(spec);
  index.keys.resize(count * index.width);
  index.entries.resize(count);
  const std::size_t len = spec.recordLength, width = index.width;
  const std::size_t blocks = (count + perBlock - 1) / perBlock;
  const std::size_t parts = std::clamp<std::size_t>(blocks, 1, threads);
  forEachInParallel(parts, [&](std::size_t part) {
    std::vector<char> buf;
    const auto [first, last] = sliceOf(blocks, part, parts);
    for (std::size_t b = first; b < last; ++b) {
      const std::size_t r0 = b * perBlock, n = std::min(perBlock, count - r0);
      const char* records = block(r0, n, buf);
      for (std::size_t i = 0; i < n; ++i) {
        char* key = index.keys.data() + (r0 + i) * width;
        packKey(records + i * len, spec, key);
        index.entries[r0 + i] = IndexEntry{bigEndianPrefix(key, width),
                                           width > 8 ? bigEndianPrefix(key + 8, width - 8) : 0,
                                           static_cast<std::uint32_t>(r0 + i)};
      }
    }
  });
  const char* table = index.keys.data();
  parallelStableSort(index.entries, [&](const IndexEntry& a, const IndexEntry& b) {
    if (a.hi != b.hi) return a.hi < b.hi;
    if (a.lo != b.lo) return a.lo < b.lo;
    return width > 16 &&
           std::memcmp(table + std::size_t(a.record) * width + 16, table + std::size_t(b.record) * width + 16,
                       width - 16) < 0;
  }, threads);
  return index;
}

}  // namespace

SortStats sortByKeyIndex(const std::string& linuxPath, std::uint64_t bytes, ByteSink& output,
                         const SortSpec& spec, std::size_t windowBytes) {
  const PositionalFile file(linuxPath);
  const std::size_t len = spec.recordLength;
  const std::size_t count = static_cast<std::size_t>(bytes / len);
  const std::size_t perBlock = std::max<std::size_t>(1, GatherBytes / len);
  const std::size_t blocks = (count + perBlock - 1) / perBlock;
  const unsigned threads = sortThreads();
  auto readBlock = [&](std::size_t r0, std::size_t n, std::vector<char>& buf) {
    buf.resize(perBlock * len);
    file.readAt(std::uint64_t(r0) * len, buf.data(), n * len);
    return static_cast<const char*>(buf.data());
  };
  KeyIndex index = indexKeys(count, spec, perBlock, threads, readBlock);

  // Each record's place in the output. The output is then made a window at
  // a time: the input is read through in order (large reads, from the page
  // cache after the first pass) and every record whose place falls in the
  // window is copied there, so memory holds one window, not the input, and no
  // record is read on its own.
  std::vector<std::uint32_t> place(count);
  for (std::size_t p = 0; p < count; ++p) place[index.entries[p].record] = static_cast<std::uint32_t>(p);
  std::vector<IndexEntry>().swap(index.entries);
  const std::size_t perWindow = std::max<std::size_t>(1, windowBytes / len);
  std::vector<char> window(std::min(perWindow, count) * len);
  for (std::size_t w0 = 0; w0 < count; w0 += perWindow) {
    const std::size_t w1 = std::min(count, w0 + perWindow);
    forEachInParallel(threads, [&](std::size_t part) {
      std::vector<char> buf;
      std::vector<char> key(index.width);
      const auto [first, last] = sliceOf(blocks, part, threads);
      for (std::size_t b = first; b < last; ++b) {
        const std::size_t r0 = b * perBlock, n = std::min(perBlock, count - r0);
        const char* records = readBlock(r0, n, buf);
        for (std::size_t i = 0; i < n; ++i) {
          const std::size_t p = place[r0 + i];
          if (p < w0 || p >= w1) continue;
          const char* record = records + i * len;
          if (!index.matches(record, r0 + i, spec, key.data()))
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

bool suitsMappedKeySort(const SortSpec& spec, std::uint64_t bytes, std::uint64_t runBytes) {
  return indexesWell(spec, bytes) &&
         bytes + bytes / spec.recordLength * (sizeof(IndexEntry) + packedKeyWidth(spec)) <= runBytes;
}

SortStats sortMappedByKeyIndex(const MappedFile& input, ByteSink& output, const SortSpec& spec,
                               std::size_t ioBuffer, unsigned threads) {
  const std::string_view bytes = input.bytes();
  const std::size_t len = spec.recordLength;
  const std::size_t count = bytes.size() / len;
  // A block is a place in the mapping: one for each thread.
  const std::size_t perBlock = std::max<std::size_t>(1, (count + threads - 1) / std::max(threads, 1u));
  const KeyIndex index = indexKeys(count, spec, perBlock, threads,
                                   [&](std::size_t r0, std::size_t, std::vector<char>&) {
                                     return bytes.data() + r0 * len;
                                   });
  // Records go out from the mapping, those that stand in order there (a
  // file sorted again) a buffer's worth at a time, uncopied.
  BufferedSink out(output, ioBuffer);
  std::vector<char> key(index.width);
  const auto changed = [&] { return SortError(input.path() + " was changed while it was sorted"); };
  const auto write = [&](std::size_t from, std::size_t to) {
    input.touch(from, to - from);
    out.write(bytes.data() + from, to - from);
  };
  forEachHeldSpan(
      count, ioBuffer,
      [&](std::size_t i) { return std::pair(std::size_t(index.entries[i].record) * len, len); },
      [&](std::size_t from, std::size_t to, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
          const std::size_t r = index.entries[i].record;
          if (!index.matches(bytes.data() + r * len, r, spec, key.data())) throw changed();
        }
        write(from, to);
      });
  write(count * len, bytes.size());
  out.flush();
  if (input.cut()) throw changed();
  SortStats stats;
  stats.records = count;
  return stats;
}

}  // namespace colat
