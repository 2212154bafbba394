#include "outside/colat/line_index_sort.h"

#include <algorithm>
#include <cstring>

#include "outside/colat/key_index_sort.h"
#include "outside/colat/packed_key.h"
#include "outside/colat/parallel_sort.h"
#include "outside/colat/positional_file.h"
#include "outside/colat/sort_error.h"

namespace colat {
namespace {

constexpr char CtrlZ = '\x1a';
// Bytes one thread reads at a time.
constexpr std::size_t BlockBytes = 1u << 20;

// A line's number and the first 8 bytes of its packed keys, so that most
// comparisons never reach the key table. Packed to 12 bytes: the sort holds
// three copies of every entry.
#pragma pack(push, 4)
struct LineEntry {
  std::uint64_t prefix;
  std::uint32_t line;
};
#pragma pack(pop)
static_assert(sizeof(LineEntry) == 12);

// What a line costs the index beyond its packed keys: entry, start, length.
constexpr std::size_t LineCost = sizeof(LineEntry) + 2 * sizeof(std::uint32_t);

// Reads ascending ranges of a file, up to a limit, through one buffer.
class RangeReader {
 public:
  RangeReader(const PositionalFile& file, std::uint64_t limit) : file_(file), limit_(limit) {}
  // The n bytes at pos (pos + n within the limit).
  const char* at(std::uint64_t pos, std::size_t n) {
    if (pos < from_ || pos + n > from_ + size_) {
      size_ = std::max<std::uint64_t>(n, std::min<std::uint64_t>(BlockBytes, limit_ - pos));
      if (buf_.size() < size_) buf_.resize(size_);
      file_.readAt(pos, buf_.data(), size_);
      from_ = pos;
    }
    return buf_.data() + (pos - from_);
  }

 private:
  const PositionalFile& file_;
  std::uint64_t limit_;
  std::uint64_t from_ = 0, size_ = 0;
  std::vector<char> buf_;
};

// One slice of the file as scanned: its LFs (place << 1 | a CR before it)
// up to its first Ctrl-Z, if it has one.
struct ScannedSlice {
  std::vector<std::uint64_t> ends;
  std::uint64_t ctrlZ = UINT64_MAX;
};

ScannedSlice scanSlice(const PositionalFile& file, std::uint64_t from, std::uint64_t to) {
  ScannedSlice slice;
  std::vector<char> buf(BlockBytes + 1);
  char before = 0;  // the byte before the block
  if (from > 0) file.readAt(from - 1, &before, 1);
  for (std::uint64_t pos = from; pos < to;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(BlockBytes, to - pos));
    buf[0] = before;
    file.readAt(pos, buf.data() + 1, n);
    const char* block = buf.data() + 1;
    const void* z = std::memchr(block, CtrlZ, n);
    const char* end = z ? static_cast<const char*>(z) : block + n;
    for (const char* p = block; (p = static_cast<const char*>(std::memchr(p, '\n', end - p)));) {
      const std::uint64_t at = pos + static_cast<std::uint64_t>(p - block);
      const bool cr = at > 0 && p[-1] == '\r';
      slice.ends.push_back(at << 1 | (cr ? 1 : 0));
      ++p;
    }
    if (z) {
      slice.ctrlZ = pos + static_cast<std::uint64_t>(end - block);
      break;
    }
    before = block[n - 1];
    pos += n;
  }
  return slice;
}

// The lines of the file's text, cut from every slice's LFs.
void cutLines(const PositionalFile& file, std::uint64_t bytes, std::vector<ScannedSlice>& slices,
              LineIndex& index) {
  index.textEnd = bytes;
  for (const ScannedSlice& s : slices)
    if (s.ctrlZ != UINT64_MAX) {
      index.textEnd = s.ctrlZ;
      break;
    }
  std::uint64_t start = 0;
  for (ScannedSlice& s : slices) {
    for (const std::uint64_t end : s.ends) {
      const std::uint64_t lf = end >> 1;
      if (lf >= index.textEnd) break;
      index.start.push_back(static_cast<std::uint32_t>(start));
      index.length.push_back(static_cast<std::uint32_t>(lf - start - (end & 1)));
      start = lf + 1;
    }
    std::vector<std::uint64_t>().swap(s.ends);
  }
  if (start < index.textEnd) {
    char last = 0;
    file.readAt(index.textEnd - 1, &last, 1);
    index.start.push_back(static_cast<std::uint32_t>(start));
    index.length.push_back(static_cast<std::uint32_t>(index.textEnd - start - (last == '\r' ? 1 : 0)));
  }
}

// [first, last) of count items split in parts.
std::pair<std::size_t, std::size_t> part(std::size_t count, std::size_t i, std::size_t parts) {
  return {count * i / parts, count * (i + 1) / parts};
}

// Where line i's bytes end with its line end: the next line's start.
std::uint64_t lineEnd(const LineIndex& index, std::size_t i) {
  return i + 1 < index.start.size() ? index.start[i + 1] : index.textEnd;
}

std::size_t keysEnd(const SortSpec& spec) {
  std::size_t end = 0;
  for (const SortKey& k : spec.keys) end = std::max(end, k.offset + k.width);
  return end;
}

}  // namespace

bool mayIndexLines(const SortSpec& spec, std::uint64_t bytes) {
  return spec.recordLength == 0 && packsLineKeys(spec) && bytes >= MinIndexSortBytes &&
         bytes < UINT32_MAX;
}

std::optional<LineIndex> indexLines(const std::string& linuxPath, std::uint64_t bytes,
                                    const SortSpec& spec, unsigned threads) {
  const PositionalFile file(linuxPath);
  std::vector<ScannedSlice> slices(threads);
  forEachInParallel(threads, [&](std::size_t i) {
    const auto [from, to] = part(static_cast<std::size_t>(bytes), i, threads);
    slices[i] = scanSlice(file, from, to);
  });
  LineIndex index;
  cutLines(file, bytes, slices, index);
  const std::size_t count = index.start.size(), width = packedLineKeyWidth(spec);
  if (count == 0 || (LineCost + width) * 2 > index.textEnd / count) return std::nullopt;

  index.keys.resize(count * width);
  const std::size_t span = keysEnd(spec);
  forEachInParallel(threads, [&](std::size_t t) {
    const auto [first, last] = part(count, t, threads);
    RangeReader reader(file, first < last ? lineEnd(index, last - 1) : 0);
    for (std::size_t i = first; i < last; ++i) {
      const std::size_t n = std::min<std::size_t>(index.length[i], span);
      packLineKey(std::string_view(reader.at(index.start[i], n), n), spec, index.keys.data() + i * width);
    }
  });
  return index;
}

SortStats sortByLineIndex(const std::string& linuxPath, LineIndex index, ByteSink& output,
                          const SortSpec& spec, std::size_t windowBytes, unsigned threads) {
  const PositionalFile file(linuxPath);
  const std::size_t count = index.start.size(), width = packedLineKeyWidth(spec);
  const char* table = index.keys.data();

  std::vector<LineEntry> entries(count);
  for (std::size_t i = 0; i < count; ++i)
    entries[i] = LineEntry{bigEndianPrefix(table + i * width, std::min<std::size_t>(width, 8)),
                           static_cast<std::uint32_t>(i)};
  parallelStableSort(
      entries,
      [&](const LineEntry& a, const LineEntry& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return width > 8 && std::memcmp(table + std::size_t(a.line) * width + 8,
                                        table + std::size_t(b.line) * width + 8, width - 8) < 0;
      },
      threads);
  std::vector<std::uint32_t> order(count), place(count);
  for (std::size_t p = 0; p < count; ++p) {
    order[p] = entries[p].line;
    place[entries[p].line] = static_cast<std::uint32_t>(p);
  }
  std::vector<LineEntry>().swap(entries);

  // The output a window of sorted lines at a time: the input is read through
  // in order and every line whose place falls in the window copied there.
  std::vector<char> window;
  std::vector<std::uint32_t> offset;  // each windowed line's place in the window
  for (std::size_t w0 = 0; w0 < count;) {
    std::size_t w1 = w0, bytes = 0;
    offset.clear();
    while (w1 < count && (w1 == w0 || bytes + index.length[order[w1]] + 2 <= windowBytes)) {
      offset.push_back(static_cast<std::uint32_t>(bytes));
      bytes += index.length[order[w1++]] + 2;
    }
    window.resize(bytes);
    forEachInParallel(threads, [&](std::size_t t) {
      const auto [first, last] = part(count, t, threads);
      RangeReader reader(file, first < last ? lineEnd(index, last - 1) : 0);
      std::vector<char> key(width);
      for (std::size_t i = first; i < last; ++i) {
        const std::size_t p = place[i];
        if (p < w0 || p >= w1) continue;
        const std::uint64_t from = index.start[i], to = lineEnd(index, i);
        const std::size_t len = index.length[i];
        const char* line = reader.at(from, static_cast<std::size_t>(to - from));
        packLineKey(std::string_view(line, len), spec, key.data());
        const bool ended = to - from > len && line[to - from - 1] == '\n';
        if (std::memcmp(key.data(), table + i * width, width) != 0 || (i + 1 < count && !ended))
          throw SortError(linuxPath + " was changed while it was sorted");
        char* out = window.data() + offset[p - w0];
        std::memcpy(out, line, len);
        out[len] = '\r';
        out[len + 1] = '\n';
      }
    });
    output.write(window.data(), window.size());
    w0 = w1;
  }
  SortStats stats;
  stats.records = count;
  return stats;
}

}  // namespace colat
