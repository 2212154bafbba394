#include "outside/colat/external_sort.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <queue>
#include <vector>

#include "outside/colat/held_spans.h"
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

// An input read whole into memory taken at its size and left uninitialised,
// in huge pages where the system offers them: a file of megabytes then costs
// a few page faults, not one a page.
class HeldInput {
 public:
  explicit HeldInput(std::size_t capacity) : capacity_(capacity), data_(new char[capacity]) {
    constexpr std::uintptr_t Huge = 2u << 20;
    const auto from = (reinterpret_cast<std::uintptr_t>(data_.get()) + Huge - 1) & ~(Huge - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(data_.get()) + capacity) & ~(Huge - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  }
  // Reads until the input ends or the memory is full.
  void readFrom(ByteSource& input) {
    while (size_ < capacity_) {
      const std::size_t got = input.read(data_.get() + size_, capacity_ - size_);
      if (got == 0) break;
      size_ += got;
    }
  }
  std::string_view bytes() const { return std::string_view(data_.get(), size_); }

 private:
  std::size_t capacity_, size_ = 0;
  std::unique_ptr<char[]> data_;
};

// Bytes already read, then the rest of their input.
class ContinuedSource : public ByteSource {
 public:
  ContinuedSource(std::string_view read, ByteSource& rest) : read_(read), rest_(rest) {}
  std::size_t read(char* buf, std::size_t n) override {
    if (read_.empty()) return rest_.read(buf, n);
    n = std::min(n, read_.size());
    std::memcpy(buf, read_.data(), n);
    read_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view read_;
  ByteSource& rest_;
};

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
  }

  SortStats run(RecordSource& input, ByteSink& output) {
    // Address space only: pages are touched as records arrive.
    arena_.reserve(limits_.runBytes);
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
    if (runs_.empty()) return writeSorted(output, leftover);
    BufferedSink out(output, limits_.ioBuffer);
    spill();
    // The merge buffers take the run's memory.
    std::vector<char>().swap(arena_);
    std::vector<Entry>().swap(entries_);
    mergeAll(out);
    out.write(leftover.data(), leftover.size());
    out.flush();
    stats_.runs = runsWritten_;
    return stats_;
  }

  // Fixed records held whole, as one run: no copy into the run's memory.
  SortStats runHeld(std::string_view bytes, ByteSink& output) {
    held_ = bytes.data();
    const std::size_t len = spec_.recordLength, count = bytes.size() / len;
    entries_.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
      entries_.push_back(Entry{prefixOf(bytes.substr(i * len, len)), static_cast<std::uint32_t>(i * len),
                               static_cast<std::uint32_t>(len)});
    stats_.records = count;
    return writeSorted(output, bytes.substr(count * len));
  }

 private:
  std::size_t used() const { return arena_.size() + entries_.size() * EntryCost; }
  std::string_view view(const Entry& e) const {
    return std::string_view((held_ ? held_ : arena_.data()) + e.offset, e.length);
  }

  // The one run sorted into output, the leftover after it.
  SortStats writeSorted(ByteSink& output, std::string_view leftover) {
    BufferedSink out(output, limits_.ioBuffer);
    sortRun();
    if (held_) {
      // Records that stand in order where they were read go out from there
      // a buffer's worth at a time, uncopied: a file sorted again, as the
      // user file mostly is, is written straight from its read.
      forEachHeldSpan(
          entries_.size(), limits_.ioBuffer,
          [&](std::size_t i) { return std::pair<std::size_t, std::size_t>(entries_[i].offset, entries_[i].length); },
          [&](std::size_t from, std::size_t to, std::size_t, std::size_t) { out.write(held_ + from, to - from); });
    } else {
      for (const Entry& e : entries_) writeRecord(out, view(e), outFraming_);
    }
    out.write(leftover.data(), leftover.size());
    out.flush();
    return stats_;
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
  const char* held_ = nullptr;  // the records held whole, else in the arena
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

SortStats sortFixedRecords(ByteSource& input, std::uint64_t bytes, ByteSink& output, const SortSpec& spec,
                           const std::string& scratchDir, const SortLimits& limits) {
  const std::size_t len = spec.recordLength;
  const std::uint64_t runBytes = std::min(limits.runBytes, MaxRunBytes);
  if (bytes + bytes / len * EntryCost <= runBytes) {
    // One read past the length told: a file grown meanwhile is read through
    // by the general path, from what is held on.
    HeldInput held(static_cast<std::size_t>(bytes) + 1);
    held.readFrom(input);
    if (held.bytes().size() <= bytes) return Sorter(spec, scratchDir, limits).runHeld(held.bytes(), output);
    ContinuedSource rest(held.bytes(), input);
    RecordReader records(rest, len, limits.ioBuffer);
    return sortRecords(records, output, spec, scratchDir, limits);
  }
  RecordReader records(input, len, limits.ioBuffer);
  return sortRecords(records, output, spec, scratchDir, limits);
}

}  // namespace colat
