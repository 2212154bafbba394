// LISTVRFY: checks every catalogue entry of DIR.IND against the files of the
// download paths and lists the entries whose files are gone.
#include "catalog/listvrfy.h"

#include "catalog/download_paths.h"
#include "lib/scratch_file.h"
#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "lib/strings.h"

namespace korven::listvrfy {

namespace {

// Configuration line numbers, used as keys for cfg.Integer and cfg.Prefix.
constexpr int kTextFg = 14, kTextBg = 15, kDirFiles = 32, kTitleFg = 116, kTitleBg = 117;
constexpr char kEsc = 27;

Settings ReadSettings(pc::Machine& m) {
  Settings s;
  // The hook fills s.downloadPaths while the start-up goes through the configuration lines, so s
  // must exist before RunStartup. The other settings are read from the finished Config afterwards.
  const Config cfg = RunStartup(m, StartupRowFor(kProgram), [&](int number, const Config& c) {
    CollectDownloadPaths(m, number, c, DownloadPathRules{}, s.downloadPaths);
  });
  s.CfgTextFg = cfg.Integer(kTextFg);
  s.CfgTextBg = cfg.Integer(kTextBg);
  s.CfgTitleFg = cfg.Integer(kTitleFg);
  s.CfgTitleBg = cfg.Integer(kTitleBg);
  s.CfgDirFilesPath = cfg.Prefix(kDirFiles);
  s.textAttr = ColorAttr(s.CfgTextFg, s.CfgTextBg);
  return s;
}

void Introduce(pc::Machine& m, const Settings& s) {
  m.con.newline();
  m.con.newline();
  m.con.printLine(std::string(kProgram) + " will read your " + s.CfgDirFilesPath +
                  "DIR.IND file and check to see if each");
  m.con.printLine("entry file exists in one of your download paths.");
  m.con.newline();
  m.con.printLine(
      "Press P to dump the list of missing files to your printer, F to dump to a file,");
  m.con.printLine(
      "ESC to quit or any other key to start.  Press any key during execution to abort.");
}

// The first key chooses the output; Esc ends the run before anything is made.
Output ChooseOutput(pc::Machine& m) {
  const std::string key = Upper(m.con.readKeyChars());
  if (key[0] == kEsc) m.exit(0);
  // The whole key string is compared, so a key that yields several characters counts as any other
  // key and selects the screen.
  if (key == "P") return Output::Printer;
  if (key == "F") return Output::File;
  return Output::Screen;
}

}  // namespace

void StopCheck(pc::Machine& m, const std::string& reason) {
  OrderlyStop(m, reason + "  " + std::string(kProgram) + " terminated.", kFileFailureStatus);
}

// Prints at the cursor's current place, after a line break, where StopCheck leaves the position to
// OrderlyStop. Both add the program name to the reason.
void StopCheckHere(pc::Machine& m, const std::string& reason) {
  m.con.beep();
  m.con.newline();
  m.con.printLine(reason + "  " + std::string(kProgram) + " terminated.");
  m.exit(0);
}

}  // namespace korven::listvrfy

int run_listvrfy(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  using namespace korven::listvrfy;
  const Settings s = ReadSettings(m);
  Introduce(m, s);
  const Output output = ChooseOutput(m);

  m.con.newline();
  std::string listName;
  if (output == Output::Printer) m.con.printLine("Line printer output enabled.");
  if (output == Output::File) listName = m.con.inputText("Enter filespec ");
  m.con.newline();

  // What a killed run (or its sort) left beside the scratch files and the list.
  m.dos.removeStaleTemporaries(kFoundTextName);
  if (output == Output::File) m.dos.removeStaleTemporaries(listName);
  // The scratch files go on every way out, a stop included.
  const korven::ScratchFile scratch[] = {{m, std::string(kFoundTextName)},
                                         {m, std::string(kSortedTextName)},
                                         {m, std::string(kFoundBinName)}};
  try {
    FoundText found = CollectFoundNames(m, s.downloadPaths);
    m.con.newline();
    m.con.print("Done. ");
    m.con.printItem(found.count);
    m.con.printLine("files were read.");
    m.con.newline();

    // The sort is foreseen while COLAT runs, and what COLAT made is checked
    // against the forecast before the forecast's work is taken.
    SortForecast forecast(std::move(found.lines));
    SortFoundNames(m);
    FoundNames names(m, &forecast);
    const CheckResult result = CheckCatalogue(m, s, names);
    names.Discard(m);
    ReportMissing(m, result, output, listName);
  } catch (const pc::FileFault& fault) {
    StopCheck(m, fault.message());
  }
  return 0;
}
