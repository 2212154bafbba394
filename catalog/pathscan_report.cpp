// The summary of a scan and the delete pass over the files not found.
#include "catalog/pathscan.h"
#include "lib/file_services.h"
#include "lib/standard_stop.h"
#include "platform/numbers.h"

namespace korven::pathscan {

namespace {
// Joins path and name with nothing between, so path must end in its own separator. Names go in
// list order, and the first failure ends the program: earlier files are gone, later ones stay.
void DeleteListed(pc::Machine& m, const std::string& path, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    int error = 0;
    DeleteFile(m, path + name, error);
    if (error != 0) {
      m.con.beep();
      m.con.printLine(path + name + " couldn't be deleted" +
                      (error == pc::doserr::FileNotFound ? " (it is gone)" : "") + "!  " +
                      std::string(kProgram) + " terminated.");
      m.exit(kFileFailureStatus);
    }
    m.con.printLine(path + name + " deleted.");
  }
}
}  // namespace

void ReportAndOfferDelete(pc::Machine& m, const Settings& s, const std::string& path,
                          const ScanResult& result) {
  // The scan leaves out files with attributes other than archive and stops listing at kMaxListed,
  // so this can be lower than the number absent from DIR.IND.
  const std::size_t listed = result.notFound.size();
  m.con.newline();
  m.con.printLine(pc::digitsOnly(pc::intText(result.scanned)) + " files were checked.");
  if (listed == 0)
    m.con.print("All were ");
  else
    m.con.print(pc::intText(int64_t(listed)) + (listed == 1 ? " wasn't " : " weren't "));
  m.con.printLine("found in your DIR file.");
  m.con.newline();
  if (listed == 0) return;

  for (const std::string& name : result.notFound) m.con.printLine(name);
  m.con.newline();
  const std::string what = listed == 1 ? "this file" : "these files";
  // Only a Y reaches the deletion; Enter takes the default N, and other keys also keep the files.
  if (!AskYesNo(m, s, "Delete " + what + " (y/", 'N', ") ? ")) {
    m.con.printLine("No");
    return;
  }
  m.con.printLine("Yes");
  DeleteListed(m, path, result.notFound);
}

}  // namespace korven::pathscan
