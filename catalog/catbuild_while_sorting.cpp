// What the build does while the sorts run, which leaves its main thread
// waiting otherwise: DIR.RND on its way to disk and copied for the host, the
// files of the later steps made (on some disks making a file costs more than
// writing it), and the old history backed up. Nothing here is seen before its
// turn: each file waits beside its target under a temporary name, and every
// failure waits in its writer for the step it belongs to.
#include "catalog/catbuild.h"

namespace korven::catbuild {

void WhileSorting(pc::Machine& m, const Settings& s, bool differ, pc::DosFile* heldHistory,
                  NewOutputs& out, HostCopies& copies, std::optional<LoadedRecords>& oldHistory) {
  // The copy's date and time are the file's, final since its last write.
  const pc::FileStamp dirRndStamp = out.dirRnd.Stamp();
  out.dirRnd.StartFlush();
  const std::size_t dirRndCopy = OutputNumber(kDirRndName);
  if (differ) {
    copies.Prepare(m, s);
    copies.FillFrom(dirRndCopy, out.dirRnd.Take().file(), dirRndStamp);
  }
  out.alphadex.Create(m.dos, kAlphadexIndName);
  out.catindex.Create(m.dos, kCatIndexIndName);
  out.history.Create(m.dos, kFileHistName);
  if (heldHistory) ReadAndBackUpHistory(*heldHistory, oldHistory, m.dos, out.backup);
  // Their flushes, begun above, done while the sorts still run.
  out.dirRnd.Flush();
  if (differ) copies.Flush(dirRndCopy);
  if (heldHistory) out.backup.Flush();
}

}  // namespace korven::catbuild
