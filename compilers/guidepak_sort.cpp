// The index sorted by topic key through COLAT, and the "Sorting ..." line.
#include "catalog/print_line_stop.h"
#include "compilers/guidepak.h"
#include "lib/file_services.h"
#include "lib/sort_tool.h"

namespace korven::guidepak {

namespace {
constexpr const char* kSortOutput = "$$$$$$$$.TMP";

void ShowCursor(pc::Machine& m, const Settings& s) {
  m.con.cursorShape(s.cursorStart, s.cursorStop);
  m.con.showCursor(true);
}

// Below the "Sorting ..." line, not at row 12 over the source lines shown.
[[noreturn]] void StopSort(pc::Machine& m, const Settings& s, PrintLine& out,
                           const std::string& why) {
  ShowCursor(m, s);
  ++out.row;
  StopBelowPrintLines(m, out, why + "  " + std::string(kProgram) + " terminated.");
}
}  // namespace

void SortIndex(pc::Machine& m, const Settings& s, const HelpNames& names, PrintLine& out) {
  PrintScrollLine(m, out, "");
  m.con.showCursor(false);
  PrintScrollLine(m, out, "Sorting ...");
  --out.row;

  const std::string index = names.index();
  // A sort output left by an earlier run must not pass for this run's.
  KillFile(m, kSortOutput);
  const bool ran = RunColat(m, ColatHelpIndexSortCommand(index));
  // Without the sorted file the unsorted index is kept rather than deleted.
  if (!FileThere(m, kSortOutput))
    StopSort(m, s, out,
             index + " was left unsorted: " +
                 (ran ? "the sort made no " + std::string(kSortOutput) + "."
                      : std::string("COLAT could not be found.")));
  KillFile(m, index);
  if (m.dos.rename(kSortOutput, index) != 0)
    StopSort(m, s, out,
             "The sorted index stays in " + std::string(kSortOutput) +
                 ": it could not be renamed to " + index + ".");

  PrintScrollLine(m, out, "Sorting ... Done.");
  ShowCursor(m, s);
  PrintScrollLine(m, out, "");
}

}  // namespace korven::guidepak
