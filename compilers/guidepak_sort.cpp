// The index sorted by topic key through COLAT, and the "Sorting ..." line.
#include "compilers/guidepak.h"
#include "lib/file_services.h"
#include "lib/sort_tool.h"
#include "lib/standard_stop.h"

namespace korven::guidepak {

namespace {
constexpr const char* kSortOutput = "$$$$$$$$.TMP";

void ShowCursor(pc::Machine& m, const Settings& s) {
  m.con.cursorShape(s.cursorStart, s.cursorStop);
  m.con.showCursor(true);
}

[[noreturn]] void StopSort(pc::Machine& m, const Settings& s, const std::string& why) {
  ShowCursor(m, s);
  OrderlyStop(m, why + "  " + std::string(kProgram) + " terminated.");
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
    StopSort(m, s,
             index + " was left unsorted: " +
                 (ran ? "the sort made no " + std::string(kSortOutput) + "."
                      : std::string("COLAT could not be found.")));
  KillFile(m, index);
  if (m.dos.rename(kSortOutput, index) != 0)
    StopSort(m, s,
             "The sorted index stays in " + std::string(kSortOutput) +
                 ": it could not be renamed to " + index + ".");

  PrintScrollLine(m, out, "Sorting ... Done.");
  ShowCursor(m, s);
  PrintScrollLine(m, out, "");
}

}  // namespace korven::guidepak
