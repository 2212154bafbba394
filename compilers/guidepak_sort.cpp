// The index sorted by topic key through COLAT, and the "Sorting ..." line.
#include <memory>
#include <optional>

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
// A failed sort or a refused delete or rename is a failed file operation:
// exit status 1.
[[noreturn]] void StopSort(pc::Machine& m, const Settings& s, PrintLine& out,
                           const std::string& why) {
  ShowCursor(m, s);
  ++out.row;
  StopBelowPrintLines(m, out, why + "  " + std::string(kProgram) + " terminated.", 1);
}

// The length of a file, or nothing when it cannot be opened.
std::optional<int64_t> LengthOf(pc::Machine& m, const std::string& name) {
  int error = 0;
  const std::unique_ptr<pc::DosFile> f = m.dos.open(name, pc::Access::Read, pc::Share::Shared, error);
  if (!f) return std::nullopt;
  return f->size();
}

// Deleted or not there at all; a refused delete stops the run.
void RemoveOrStop(pc::Machine& m, const Settings& s, PrintLine& out, const std::string& name,
                  const std::string& kept) {
  int result = 0;
  DeleteFile(m, name, result);
  if (result != 0 && result != pc::doserr::FileNotFound)
    StopSort(m, s, out, name + " couldn't be deleted; " + kept);
}
}  // namespace

void SortIndex(pc::Machine& m, const Settings& s, const HelpNames& names, PrintLine& out) {
  PrintScrollLine(m, out, "");
  m.con.showCursor(false);
  PrintScrollLine(m, out, "Sorting ...");
  --out.row;

  const std::string index = names.index(), sorted(kSortOutput);
  // A sort output left by an earlier run must not pass for this run's.
  RemoveOrStop(m, s, out, sorted, index + " was left unsorted.");
  const bool ran = RunColat(m, ColatHelpIndexSortCommand(index));
  // Without a sorted file of the index's own length (a sort cut short by a
  // full disk) the unsorted index is kept rather than replaced.
  const std::optional<int64_t> length = LengthOf(m, sorted);
  if (!length)
    StopSort(m, s, out,
             index + " was left unsorted: " +
                 (ran ? "the sort made no " + sorted + "." : std::string("COLAT could not be found.")));
  if (*length != LengthOf(m, index)) {
    KillFile(m, sorted);
    StopSort(m, s, out, index + " was left unsorted: the sort made " + sorted + " of " +
                            std::to_string(*length) + " bytes.");
  }
  RemoveOrStop(m, s, out, index, "the sorted index stays in " + sorted + ".");
  if (m.dos.rename(kSortOutput, index) != 0)
    StopSort(m, s, out,
             "The sorted index stays in " + std::string(kSortOutput) +
                 ": it could not be renamed to " + index + ".");

  PrintScrollLine(m, out, "Sorting ... Done.");
  ShowCursor(m, s);
  PrintScrollLine(m, out, "");
}

}  // namespace korven::guidepak
