#include "outside/colat/external_sort.h"

#include <algorithm>
#include <memory>
#include <queue>
#include <vector>

#include "outside/colat/packed_key.h"
#include "outside/colat/parallel_sort.h"
#include "outside/colat/record_io.h"
#include "outside/colat/sort_error.h"

namespace colat {
namespace {

// One record of a run in memory: its place in the arena, and the first
// bytes of its key, big-endian and padded with zero bytes. Padding never
// decides wrongly (a missing byte is below every byte, a zero pad below or
// equal), so unequal prefixes settle a comparison without the arena. Fixed
// records take the prefix from all their keys packed (a short first key, as
// the catalogue's two-byte category, would leave most prefixes equal); text
// lines from their first key, whose width varies with the line.
struct Entry {
  std::uint64_t prefix;
  std::uint32_t offset;
  std::uint32_t length;
};
static_assert(sizeof(Entry) == 16);

// An entry's offset and length are 32-bit, so a run stays below 4 GB.
constexpr std::size_t MaxRunBytes = std::size_t{1} << 31;

std::uint64_t keyPrefix(std::string_view record, const SortKey& key) {
  std::string_view bytes = keyBytes(record, key);
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i)
    prefix = prefix << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
  return prefix;
}

// What an entry costs beyond its bytes: itself and its place in the merge buffer.
constexpr std::size_t EntryCost = 2 * sizeof(Entry);

class Sorter {
 public:
  Sorter(const SortSpec& spec, const std::string& scratchDir, const SortLimits& limits)
      : spec_(spec), dir_(scratchDir), limits_(limits) {
    const bool fixed = spec.recordLength != 0;
    outFraming_ = fixed ? Framing::Fixed : Framing::DosText;
    runFraming_ = fixed ? Framing::Fixed : Framing::RunText;
    if (limits_.fanIn < 2) limits_.fanIn = 2;
    limits_.runBytes = std::min(limits_.runBytes, MaxRunBytes);
    if (!spec.keys.empty()) firstKey_ = spec.keys.front();
    packedPrefix_ = fixed && !spec.keys.empty();
    // Address space only: pages are touched as records arrive.
    arena_.reserve(limits_.runBytes);
  }

  SortStats run(RecordSource& input, ByteSink& output) {
    std::string_view record;
    while (input.next(record)) {
      ++stats_.records;
      if (!entries_.empty() && used() + record.size() + EntryCost > limits_.runBytes) spill();
      if (record.size() > MaxRunBytes) throw SortError("a record of over 2 GB cannot be sorted");
      entries_.push_back(Entry{prefixOf(record), static_cast<std::uint32_t>(arena_.size()),
                               static_cast<std::uint32_t>(record.size())});
      arena_.insert(arena_.end(), record.begin(), record.end());
    }
    // A partial last record is no record to sort: it stays last, as it was,
    // so the output is as long as the input.
    const std::string leftover(input.leftover());
    BufferedSink out(output, limits_.ioBuffer);
    if (runs_.empty()) {
      sortRun();
      for (const Entry& e : entries_) writeRecord(out, view(e), outFraming_);
    } else {
      spill();
      // The merge buffers take the run's memory.
      std::vector<char>().swap(arena_);
      std::vector<Entry>().swap(entries_);
      mergeAll(out);
    }
    out.write(leftover.data(), leftover.size());
    out.flush();
    stats_.runs = runsWritten_;
    return stats_;
  }

 private:
  std::size_t used() const { return arena_.size() + entries_.size() * EntryCost; }
  std::string_view view(const Entry& e) const {
    return std::string_view(arena_.data() + e.offset, e.length);
  }

  // Every record of a fixed sort is whole: a partial last one is the leftover.
  std::uint64_t prefixOf(std::string_view record) const {
    return packedPrefix_ ? packedKeyPrefix(record.data(), spec_) : keyPrefix(record, firstKey_);
  }

  void sortRun() {
    // A packed prefix has its descending keys inverted already.
    const bool descending = !packedPrefix_ && firstKey_.descending;
    parallelStableSort(entries_, [&](const Entry& a, const Entry& b) {
      if (a.prefix != b.prefix) return descending ? a.prefix > b.prefix : a.prefix < b.prefix;
      return compareRecords(view(a), view(b), spec_.keys) < 0;
    });
  }

  // Sorts the records in memory into a new scratch run.
  void spill() {
    sortRun();
    auto file = std::make_unique<ScratchFile>(dir_);
    FdSink sink(file->fd(), "a scratch file");
    BufferedSink out(sink, limits_.ioBuffer);
    for (const Entry& e : entries_) writeRecord(out, view(e), runFraming_);
    out.flush();
    runs_.push_back(std::move(file));
    ++runsWritten_;
    entries_.clear();
    arena_.clear();
  }

  // Merges runs [first, last) into out; the runs are consumed.
  void merge(std::size_t first, std::size_t last, BufferedSink& out, Framing framing) {
    std::size_t k = last - first;
    std::size_t buffer = std::max<std::size_t>(limits_.runBytes / (k + 1), 64u << 10);
    std::vector<std::unique_ptr<FdSource>> sources;
    std::vector<std::unique_ptr<RecordReader>> readers;
    std::vector<std::string_view> heads(k);
    for (std::size_t i = 0; i < k; ++i) {
      runs_[first + i]->rewind();
      sources.push_back(std::make_unique<FdSource>(runs_[first + i]->fd(), "a scratch file"));
      readers.push_back(
          std::make_unique<RecordReader>(*sources.back(), spec_.recordLength, buffer));
    }
    // The heap's top is the smallest head; on equal keys the earlier run.
    auto later = [&](std::size_t a, std::size_t b) {
      int r = compareRecords(heads[a], heads[b], spec_.keys);
      return r != 0 ? r > 0 : a > b;
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> heap(later);
    for (std::size_t i = 0; i < k; ++i)
      if (readers[i]->next(heads[i])) heap.push(i);
    while (!heap.empty()) {
      std::size_t i = heap.top();
      heap.pop();
      writeRecord(out, heads[i], framing);
      if (readers[i]->next(heads[i])) heap.push(i);
    }
  }

  void mergeAll(BufferedSink& out) {
    // Consecutive groups keep the runs in input order, so ties stay stable.
    while (runs_.size() > limits_.fanIn) {
      ++stats_.passes;
      std::vector<std::unique_ptr<ScratchFile>> next;
      for (std::size_t first = 0; first < runs_.size(); first += limits_.fanIn) {
        std::size_t last = std::min(first + limits_.fanIn, runs_.size());
        if (last - first == 1) {
          next.push_back(std::move(runs_[first]));
          continue;
        }
        auto file = std::make_unique<ScratchFile>(dir_);
        FdSink sink(file->fd(), "a scratch file");
        BufferedSink merged(sink, limits_.ioBuffer);
        merge(first, last, merged, runFraming_);
        merged.flush();
        for (std::size_t i = first; i < last; ++i) runs_[i].reset();
        next.push_back(std::move(file));
        ++runsWritten_;
      }
      runs_ = std::move(next);
    }
    ++stats_.passes;
    merge(0, runs_.size(), out, outFraming_);
    runs_.clear();
  }

  const SortSpec& spec_;
  std::string dir_;
  SortLimits limits_;
  SortKey firstKey_;  // the whole record when no key is given
  bool packedPrefix_ = false;
  Framing outFraming_, runFraming_;
  std::vector<char> arena_;
  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<ScratchFile>> runs_;
  std::size_t runsWritten_ = 0;
  SortStats stats_;
};

}  // namespace

SortStats sortRecords(RecordSource& input, ByteSink& output, const SortSpec& spec,
                      const std::string& scratchDir, const SortLimits& limits) {
  return Sorter(spec, scratchDir, limits).run(input, output);
}

}  // namespace colat
