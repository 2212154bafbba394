// PATHSCAN: one pass per path checked; the operator's "Y" to another path
// starts the whole program over, configuration included.
#include "catalog/pathscan.h"

#include "catalog/catalog_records.h"
#include "lib/standard_stop.h"

namespace korven::pathscan {

namespace {
constexpr int kFirstRow = 3;

// One pass from the start-up to the question about another path; true
// when the operator wants another.
bool CheckOnePath(pc::Machine& m) {
  const Settings s = ReadSettings(m);
  RequireFile(m, s.dirFilesPath + std::string(kDirIndName), std::string(kProgram));
  PrintLine out{print_line::kStandard, kFirstRow, s.textAttr};
  const int choice = ChoosePath(m, s, out);
  if (choice == 0) return false;
  const std::string& path = s.paths[std::size_t(choice - 1)];

  m.con.newline();
  const bool printer = AskYesNo(m, s, "Dump any not-found files to your printer (y/", 'N', ") ? ");
  m.con.printLine(printer ? "Yes" : "No");

  m.con.locate(2, 1);
  ClearToEos(m);
  out.row = 2;
  PrintScrollLine(m, out, "Checking " + path);
  PrintScrollLine(m, out, "");
  ScanResult result;
  try {
    result = ScanPath(m, s, path, printer, out);
  } catch (const pc::FileFault& fault) {
    FileFaultStop(m, fault, std::string(kProgram), kFileFailureStatus);
  }

  m.con.locate(2, 1);
  ClearToEos(m);
  ReportAndOfferDelete(m, s, path, result);

  m.con.newline();
  if (AskYesNo(m, s, "Check another path (", 'Y', "/n) ? ")) return true;
  m.con.printLine("No");
  return false;
}
}  // namespace

}  // namespace korven::pathscan

int run_pathscan(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  while (korven::pathscan::CheckOnePath(m)) {
  }
  return 0;
}
