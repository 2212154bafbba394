// LISTTRIM: removes the entries of a missing-files list from the catalogue
// text, keeping what it removes in the text's ".GON" log.
#include "catalog/listtrim.h"

#include "catalog/print_line_stop.h"
#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "lib/strings.h"

namespace korven::listtrim {

namespace {

// These are configuration line numbers passed to cfg, not colours; the constants below them are
// screen rows.
constexpr int kTextFg = 14, kTextBg = 15, kCatalogText = 145;
constexpr int kIntroRow = 3, kPromptRow = 10, kOutputRow = 12, kEndRow = 23;

// The seven lines, the empty one included, start at row 3 and so end just above the prompt at row
// 10.
void Introduce(pc::Machine& m, PrintLine& out, const std::string& text) {
  for (const std::string& line :
       {"LISTTRIM takes a file listing entries missing in your " + text + " file created",
        std::string("by LISTVRFY using the F)ile option.  LISTTRIM will then delete these entries"),
        "from your " + text + ".  This can be useful when pruning your download",
        std::string("subdirectories of older files.  LISTTRIM can handle up to 1000 missing"),
        std::string("files.  The removed files' descriptions will be sent to a file called"),
        RemovedLogName(text) + ".", std::string()})
    PrintScrollLine(m, out, line);
}

}  // namespace

void StopTrim(pc::Machine& m, const std::string& reason, int exitCode) {
  OrderlyStop(m, reason + "  " + std::string(kProgram) + " terminated.", exitCode);
}

void StopTrim(pc::Machine& m, PrintLine& out, const std::string& reason, int exitCode) {
  StopBelowPrintLines(m, out, reason + "  " + std::string(kProgram) + " terminated.", exitCode);
}

}  // namespace korven::listtrim

int run_listtrim(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  using namespace korven;
  using namespace korven::listtrim;
  const Config cfg = RunStartup(m, StartupRowFor(kProgram));
  std::string text = cfg.Path(kCatalogText);
  if (text.empty()) text = kDefaultCatalogText;
  // A text named DIR.GON maps to itself as log. Pruning appends to the log and then replaces the
  // text, so the removed lines would be lost. Upper case is compared because DOS names ignore
  // case.
  if (Upper(RemovedLogName(text)) == Upper(text))
    StopTrim(m, "Catalogue text " + text + " would be its own log.");
  PrintLine out{print_line::kStandard, kIntroRow,
                ColorAttr(cfg.Integer(kTextFg), cfg.Integer(kTextBg))};

  Introduce(m, out, text);
  m.con.locate(kPromptRow, 1);
  const std::string listName = m.con.inputText("Enter the file containing the missing files list ");
  const std::string program(kProgram);
  // Both files are required before the list is read, so a mistyped name ends the run with the text
  // untouched.
  RequireFile(m, listName, program);
  RequireFile(m, text, program);

  // Moves the output below the prompt; the same PrintLine then carries the row through
  // PruneCatalog to the closing lines.
  out.row = kOutputRow;
  const std::vector<std::string> names = ReadMissingNames(m, listName);
  PrintScrollLine(m, out, "");
  // The count includes names listed twice and stops at kMaxNames, so it can differ from the number
  // of entries removed.
  PrintScrollLine(
      m, out, "An index of " + std::to_string(names.size()) + " missing files has been created.");
  PrintScrollLine(m, out, "");

  // On return the new text is already in place; a file fault inside ends the run there, so the
  // closing message appears only after success.
  const int removed = PruneCatalog(m, out, text, names);
  PrintScrollLine(m, out, "");
  PrintScrollLine(m, out,
                  "Done.  " + std::to_string(removed) + " files were removed.  Now run CATBUILD.");
  for (int i = 0; i < 3; ++i) PrintScrollLine(m, out, "");
  m.con.locate(kEndRow, 1);
  return 0;
}
