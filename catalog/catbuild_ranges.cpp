// The range indexes: one record per run of equal keys of the index they
// cover, with the run's first and last record numbers, so the host can go
// straight to the files of one letter or one category.
#include "catalog/catbuild.h"

namespace korven::catbuild {

namespace {

// Calls emit(key, first, last) for each run of equal keys, in index order.
template <typename KeyOf, typename Emit>
void KeyRuns(const LoadedRecords& index, KeyOf keyOf, Emit emit) {
  std::string_view prev;
  int16_t first = 0, last = 0;
  const int64_t n = index.count();
  for (int64_t i = 1; i <= n; ++i) {
    const std::string_view key = keyOf(index.record(i));
    if (key != prev) {
      if (!prev.empty()) emit(prev, first, last);
      prev = key;
      first = static_cast<int16_t>(i);
    }
    last = static_cast<int16_t>(i);
  }
  // An empty index has no run, so no range to write.
  if (!prev.empty()) emit(prev, first, last);
}

}  // namespace

std::string LetterRanges(const LoadedRecords& nameIndex) {
  std::string out;
  KeyRuns(
      nameIndex, [](std::string_view r) { return DirIndexRecord::FileNameIn(r).substr(0, 1); },
      [&](std::string_view key, int16_t first, int16_t last) {
        out += LetterRange(key, first, last).View();
      });
  return out;
}

std::string CategoryRanges(const LoadedRecords& categoryIndex) {
  std::string out;
  KeyRuns(
      categoryIndex, [](std::string_view r) { return DirIndexRecord::CategoryIn(r); },
      [&](std::string_view key, int16_t first, int16_t last) {
        out += CategoryRange(key, first, last).View();
      });
  return out;
}

void BuildRangeIndexes(pc::Machine& m, NewOutputs& out, IndexWork& work, HostCopies& copies) {
  // Each range index goes to line 32's directory too as soon as it is made.
  const auto make = [&](EarlyWriter& writer, std::size_t copy, const std::string& ranges) {
    pc::ReplacingWriter& file = writer.Take();
    file.write(ranges);
    copies.Fill(copy, ranges, file.file().stamp());
    file.file().startFlush();
  };
  m.con.print("Creating ALPHADEX.IND ... ");
  make(out.alphadex, OutputNumber(kAlphadexIndName), work.Letters());
  m.con.printLine("done.");

  m.con.print("Creating CATINDEX.IND ... ");
  make(out.catindex, OutputNumber(kCatIndexIndName), work.Categories());
  m.con.printLine("done.");
}

}  // namespace korven::catbuild
