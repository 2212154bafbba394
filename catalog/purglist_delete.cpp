// The deletions: each listed name looked for in the download paths in
// their order, and deleted from the first that holds it.
#include "catalog/catalog_records.h"
#include "catalog/print_line_stop.h"
#include "catalog/purglist.h"
#include "lib/file_names.h"
#include "lib/file_services.h"

namespace korven::purglist {

namespace {
// The file's length, read under an unshared open just before it goes; a
// file held elsewhere stops the run below the lines shown so far.
int64_t LengthOf(pc::Machine& m, const std::string& file, PrintLine& out) {
  int error = 0;
  auto f = m.dos.open(file, pc::Access::Read, pc::Share::Exclusive, error);
  if (!f)
    StopBelowPrintLines(m, out,
                        file + " couldn't be opened (DOS error " + std::to_string(error) + ").  " +
                            std::string(kProgram) + " terminated.",
                        kFileFailureStatus);
  return f->size();
}

// Deletes name from the first path that holds it and shows the outcome.
void PurgeOne(pc::Machine& m, const Settings& s, const std::string& name, PrintLine& out,
              Totals& totals) {
  // Joined to a download path, a name with a directory, a drive, a wildcard
  // or a device's name would reach another file than one of that path's own.
  if (!IsBareFileName(name)) {
    PrintScrollLine(m, out, name + " not found.");
    return;
  }
  for (const std::string& path : s.paths) {
    const std::string file = path + name;
    if (!FileThere(m, file)) continue;
    const int64_t length = LengthOf(m, file, out);
    int error = 0;
    DeleteFile(m, file, error);
    if (error != 0) {
      // A refusal (read-only, in use) is shown as such and not counted as freed.
      PrintScrollLine(m, out, file + " couldn't be deleted.");
      ++totals.refused;
      return;
    }
    ++totals.deleted;
    totals.freed += length;
    PrintScrollLine(m, out, file);
    return;
  }
  PrintScrollLine(m, out, name + " not found.");
}

bool KeyTaken(pc::Machine& m) {
  if (!m.con.keyWaiting()) return false;
  m.con.readKeyChars();
  return true;
}
}  // namespace

Totals PurgeListed(pc::Machine& m, const Settings& s, pc::TextReader& list, PrintLine& out) {
  Totals totals;
  if (KeyTaken(m)) return totals;
  std::string line;
  while (list.readLine(line)) {
    PurgeOne(m, s, PurgeListFileName(line), out, totals);
    if (KeyTaken(m)) break;
  }
  return totals;
}

}  // namespace korven::purglist
