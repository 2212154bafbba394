// The outputs' life around a build: the leftovers of a killed run removed
// first, the popular-files tool's outputs deleted, and the new set put in
// place, one rename each.
#include "catalog/catbuild.h"
#include "lib/scratch_file.h"
#include "lib/sort_tool.h"

namespace korven::catbuild {

namespace {

// The sorted index under its scratch name takes the output's name, in one
// rename over the old file.
void Replace(pc::Machine& m, std::string_view from, std::string_view to) {
  if (const int error = m.dos.replace(from, to))
    throw pc::FileFault{error, std::string(to), "replace"};
}

}  // namespace

void RemoveLeftovers(pc::Machine& m, const Settings& s, bool differ) {
  for (std::string_view name : kScratchNames) RemoveIfThere(m, std::string(name));
  m.dos.removeStaleTemporaries(kDirRndName);
  if (differ) m.dos.removeStaleTemporaries(s.CfgDirFilesPath + std::string(kDirRndName));
}

void DeleteOldOutputs(pc::Machine& m, const Settings& s, bool differ) {
  for (std::size_t i = kCopiedOutputs; i < kOutputNames.size(); ++i) {
    const std::string name(kOutputNames[i]);
    RemoveIfThere(m, s.RW_path + name);
    if (differ) RemoveIfThere(m, s.CfgDirFilesPath + name);
  }
}

void NewOutputs::PutInPlace(pc::Machine& m) {
  // The sort tool is not relied on to have flushed what it wrote: its two
  // outputs that are kept go to disk before anything takes a new name.
  for (const std::string_view sorted : {kNewDirIndName, kNewSrtCatsName})
    if (const int error = FlushSortOutput(m, sorted)) throw pc::FileFault{error, std::string(sorted), "write"};
  dirRnd.Commit();
  // The date index is flushed here when that has not been done yet.
  if (dateIndex) {
    dateIndex->flush();
    dateIndex.reset();
  }
  Replace(m, kNewSrtDirName, kSrtDirIndName);
  Replace(m, kNewDirIndName, kDirIndName);
  Replace(m, kNewSrtCatsName, kSrtCatsIndName);
  alphadex.Commit();
  catindex.Commit();
  history.Commit();
}

}  // namespace korven::catbuild
