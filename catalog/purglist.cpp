// PURGLIST: the prompt for the list, the halt line, the deletions and the
// summary.
#include "catalog/purglist.h"

#include "catalog/download_paths.h"
#include "catalog/listvrfy.h"
#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"

namespace korven::purglist {

namespace {
constexpr int kTextFg = 14, kTextBg = 15, kTitleFg = 116, kTitleBg = 117;
constexpr int kPromptRow = 3, kFirstOutputRow = 6, kSummaryRow = 22, kClosingBlankLines = 5;
}  // namespace

Settings ReadSettings(pc::Machine& m) {
  Settings s;
  const Config cfg = RunStartup(m, StartupRowFor(kProgram), [&](int number, Config& c) {
    // Default rules here, unlike PATHSCAN, which asks for a backslash to be added to the line-25
    // paths.
    CollectDownloadPaths(m, number, c, DownloadPathRules{}, s.paths);
  });
  s.titleFg = cfg.Integer(kTitleFg);
  s.titleBg = cfg.Integer(kTitleBg);
  s.textAttr = ColorAttr(cfg.Integer(kTextFg), cfg.Integer(kTextBg));
  return s;
}

}  // namespace korven::purglist

int run_purglist(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  using namespace korven;
  using namespace korven::purglist;
  const Settings s = ReadSettings(m);
  m.con.locate(kPromptRow, 1);
  m.con.printLine("What's the name of the file containing the list of files to be deleted?");
  const std::string listName = m.con.inputText("");
  RequireFile(m, listName, std::string(kProgram));

  PrintLine out{print_line::kStandard, kFirstOutputRow, s.textAttr};
  Totals totals;
  try {
    pc::TextReader list(m.dos, listName, pc::Share::Shared);
    listvrfy::DrawHaltLine(m, s.titleFg, s.titleBg);
    totals = PurgeListed(m, s, list, out);
  } catch (const pc::FileFault& fault) {
    FileFaultStop(m, fault, std::string(kProgram), kFileFailureStatus);
  }
  for (int i = 0; i < kClosingBlankLines; ++i) PrintScrollLine(m, out, "");

  m.con.locate(kSummaryRow, 1);
  ClearToEos(m);
  m.con.print(std::string(kProgram));
  m.con.print(" completed. ");
  m.con.printItem(totals.deleted);
  m.con.print("files were deleted freeing up");
  m.con.printItem(totals.freed);
  m.con.printLine("bytes.");
  // The run goes on past a file it could not delete, but a batch file must
  // learn that one is still there.
  return totals.refused ? kFileFailureStatus : 0;
}
