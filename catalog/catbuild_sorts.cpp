// The three sorts of the entries through COLAT, and the new SRTDIR.IND cut
// from the date-sorted scratch file.
//
// The name and category sorts read SRTDIR.TMP, the date index, so in turn
// they would wait for the date sort. They start with it instead, on
// SRTDIR.TMP holding the same records in the text's order: a sort's output
// whose keys strictly ascend has no two records that compare equal, so any
// sort by those keys leaves those records in exactly that order, whatever
// order it was given them in. When that does not hold (a name listed twice)
// or a sort left no output, both run again on the date index, as in turn.
#include "catalog/catbuild.h"
#include "lib/file_services.h"
#include "lib/scratch_file.h"
#include "lib/sort_tool.h"

namespace korven::catbuild {

namespace {

// Every sort output is a scratch file removed before its sort began (at the
// build's start, or before a sort runs again), so a sort that fails or
// cannot be started leaves no output at all, and the build stops on that
// before anything is made from a stale or missing index.
void RequireSorted(pc::Machine& m, bool ran, std::string_view output) {
  const std::string out(output);
  if (FileThere(m, out)) return;
  StopBuild(m, ran ? "The sort did not create " + out + "."
                   : "COLAT could not be found, so " + out + " was not created.");
}

// What becomes of SRTDIR.TMP once written: closed for the sorts to read,
// flushed and closed (the sorts read it, and it is final), or held in out,
// final, until its flush (started now) before its rename.
enum class DateIndexThen { Close, FlushAndClose, Hold };

// SRTDIR.TMP holding the index records given: written over the file there
// (of as many records), or made anew. Returns its date and time.
pc::FileStamp WriteDateIndexFile(pc::Machine& m, NewOutputs& out, std::string_view records,
                                 bool anew, DateIndexThen then) {
  out.dateIndex.reset();
  if (anew) RemoveIfThere(m, std::string(kNewSrtDirName));
  out.dateIndex.emplace(m.dos, kNewSrtDirName, DirIndexRecord::kLength, pc::Share::Exclusive);
  out.dateIndex->putRecords(1, records);
  const pc::FileStamp stamp = out.dateIndex->file().stamp();
  if (then == DateIndexThen::Hold) {
    out.dateIndex->startFlush();
    return stamp;
  }
  if (then == DateIndexThen::FlushAndClose) out.dateIndex->flush();
  out.dateIndex.reset();
  return stamp;
}

// SRTDIR.IND record n is the first 18 bytes of DIRSRT.TMP record n.
std::string CutDateIndex(pc::Machine& m) {
  const LoadedRecords sorted(m, kDirSrtTmpName, DirSortRecord::kLength);
  const int64_t n = sorted.count();
  std::string index;
  index.reserve(static_cast<std::size_t>(n) * DirIndexRecord::kLength);
  for (int64_t i = 1; i <= n; ++i) index += sorted.record(i).substr(0, DirIndexRecord::kLength);
  return index;
}

// A sort's output as the sort of the date index would leave it: there,
// holding as many bytes as went in, its keys strictly ascending.
std::optional<LoadedRecords> ProvenSorted(pc::Machine& m, std::string_view output, RecordKey key,
                                          std::size_t bytesIn) {
  if (!FileThere(m, std::string(output))) return std::nullopt;
  LoadedRecords index(m, output, DirIndexRecord::kLength);
  if (static_cast<std::size_t>(index.bytes()) != bytesIn || !KeysRise(index, index.wholeCount(), key, true))
    return std::nullopt;
  return index;
}

}  // namespace

void SortEntries(pc::Machine& m, NewOutputs& out, const std::string& byText,
                 const std::function<void()>& meanwhile, SortedIndexes& sorted,
                 const std::function<void()>& indexesReady) {
  m.con.locate(5, 1);
  m.con.print("DIR.RND created.  Sorting ... ");
  WriteDateIndexFile(m, out, byText, false, DateIndexThen::Close);
  const std::vector<bool> ran = RunColatsTogether(
      m, {ColatCatalogueByDate, ColatCatalogueByName, ColatCatalogueByCategory}, meanwhile);
  RequireSorted(m, ran[0], kDirSrtTmpName);
  m.con.printLine("done.");

  m.con.print("Creating SRTDIR.IND ... ");
  RemoveIfThere(m, std::string(kDirTmpName));
  std::optional<LoadedRecords>&byName = sorted.byName, &byCategory = sorted.byCategory;
  byName = ProvenSorted(m, kNewDirIndName, RecordKey::Name, byText.size());
  if (byName) byCategory = ProvenSorted(m, kNewSrtCatsName, RecordKey::CategoryThenName, byText.size());
  sorted.byDate = CutDateIndex(m);
  // The same records in another order, unless the sort lost some.
  const bool sameRecords = sorted.byDate.size() == byText.size();
  const bool again = !sameRecords || !byName || !byCategory;
  if (!again) indexesReady();
  sorted.byDateStamp = WriteDateIndexFile(m, out, sorted.byDate, !sameRecords,
                                          again ? DateIndexThen::FlushAndClose : DateIndexThen::Hold);
  m.con.print("done.");
  m.con.print("  Sorting ... ");
  std::vector<bool> ranAgain = {true, true};
  if (again) {
    byName.reset();
    byCategory.reset();
    RemoveIfThere(m, std::string(kNewDirIndName));
    RemoveIfThere(m, std::string(kNewSrtCatsName));
    ranAgain = RunColatsTogether(m, {ColatCatalogueByName, ColatCatalogueByCategory});
  }
  // Judged in turn as if one had followed the other.
  if (again) {
    RequireSorted(m, ranAgain[0], kNewDirIndName);
    byName.emplace(m, kNewDirIndName, DirIndexRecord::kLength);
  }
  m.con.printLine("done.");

  m.con.print("DIR.IND created.  Sorting ... ");
  if (again) {
    RequireSorted(m, ranAgain[1], kNewSrtCatsName);
    byCategory.emplace(m, kNewSrtCatsName, DirIndexRecord::kLength);
    indexesReady();
  }
  m.con.printLine("done.");
  m.con.printLine("SRTCATS.IND created.");
}

}  // namespace korven::catbuild
