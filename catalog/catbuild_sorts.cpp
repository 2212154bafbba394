// The three sorts of the entries through COLAT, and the new SRTDIR.IND cut
// from the date-sorted scratch file.
#include "catalog/catbuild.h"
#include "lib/file_services.h"
#include "lib/scratch_file.h"
#include "lib/sort_tool.h"

namespace korven::catbuild {

namespace {

// Every sort output is a scratch file that the build removed before it
// began, so a sort that fails or cannot be started leaves no output at all,
// and the build stops on that before anything is made from a stale or
// missing index.
void RequireSorted(pc::Machine& m, bool ran, std::string_view output) {
  const std::string out(output);
  if (FileThere(m, out)) return;
  StopBuild(m, ran ? "The sort did not create " + out + "."
                   : "COLAT could not be found, so " + out + " was not created.");
}

void Sort(pc::Machine& m, std::string_view command, std::string_view output) {
  RequireSorted(m, RunColat(m, std::string(command)), output);
}

// SRTDIR.IND record n is the first 18 bytes of DIRSRT.TMP record n.
void CutDateIndex(pc::Machine& m) {
  std::string index;
  {
    const LoadedRecords sorted(m, kDirSrtTmpName, DirSortRecord::kLength);
    const int64_t n = sorted.count();
    index.reserve(static_cast<std::size_t>(n) * DirIndexRecord::kLength);
    for (int64_t i = 1; i <= n; ++i) index += sorted.record(i).substr(0, DirIndexRecord::kLength);
  }
  WriteWholeFile(m, kNewSrtDirName, index);
  RemoveIfThere(m, std::string(kDirSrtTmpName));
}

}  // namespace

void SortEntries(pc::Machine& m) {
  m.con.locate(5, 1);
  m.con.print("DIR.RND created.  Sorting ... ");
  Sort(m, ColatCatalogueByDate, kDirSrtTmpName);
  m.con.printLine("done.");

  m.con.print("Creating SRTDIR.IND ... ");
  RemoveIfThere(m, std::string(kDirTmpName));
  CutDateIndex(m);
  m.con.print("done.");
  m.con.print("  Sorting ... ");
  // Both sorts read the date index alone: they run at once, and are judged
  // in turn as if one had followed the other.
  const std::vector<bool> ran = RunColatsTogether(m, {ColatCatalogueByName, ColatCatalogueByCategory});
  RequireSorted(m, ran[0], kNewDirIndName);
  m.con.printLine("done.");

  m.con.print("DIR.IND created.  Sorting ... ");
  RequireSorted(m, ran[1], kNewSrtCatsName);
  m.con.printLine("done.");
  m.con.printLine("SRTCATS.IND created.");
}

}  // namespace korven::catbuild
