// The index sorted by topic key through COLAT, the new files put in place,
// and the "Sorting ..." line.
#include <memory>
#include <optional>

#include "catalog/print_line_stop.h"
#include "compilers/guidepak.h"
#include "lib/file_services.h"
#include "lib/sort_tool.h"

namespace korven::guidepak {

namespace {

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
std::optional<int64_t> LengthOf(pc::Machine& m, std::string_view name) {
  int error = 0;
  const std::unique_ptr<pc::DosFile> f = m.dos.open(name, pc::Access::Read, pc::Share::Shared, error);
  if (!f) return std::nullopt;
  return f->size();
}

// Deleted or not there at all.
bool Removed(pc::Machine& m, std::string_view name) {
  int result = 0;
  DeleteFile(m, std::string(name), result);
  return result == 0 || result == pc::doserr::FileNotFound;
}

// The sort's input is held (others may only read it, as the sort does)
// while the run lasts, so that a second run refuses to delete it; the
// scratch files go on every way out of the sort, a stop's included.
struct Scratch {
  pc::Machine& m;
  const HelpNames& names;
  std::unique_ptr<pc::DosFile> held;
  Scratch(pc::Machine& machine, const HelpNames& n) : m(machine), names(n) {
    int error = 0;
    held = m.dos.open(names.sortInput(), pc::Access::Read, pc::Share::DenyWrite, error);
  }
  ~Scratch() {
    held.reset();
    KillFile(m, names.sortInput());
    KillFile(m, names.sortOutput());
  }
};

}  // namespace

void ClearSortScratch(pc::Machine& m, const Settings& s, const HelpNames& names, PrintLine& out) {
  for (const std::string& name : {names.sortInput(), names.sortOutput()})
    if (!Removed(m, name))
      StopSort(m, s, out, "The sort's scratch file " + name + " couldn't be deleted.");
}

void SortAndInstall(pc::Machine& m, const Settings& s, const HelpNames& names, PrintLine& out,
                    pc::ReplacingWriter& lines) {
  Scratch scratch(m, names);
  PrintScrollLine(m, out, "");
  m.con.showCursor(false);
  PrintScrollLine(m, out, "Sorting ...");
  --out.row;

  const std::string index = names.index(), unsorted = names.sortInput(),
                    sorted = names.sortOutput();
  const std::string kept = "  " + index + " and " + names.lines() + " are kept as they were.";
  const bool ran = RunColat(m, ColatHelpIndexSortCommand(unsorted, sorted));
  // Only a sorted file as long as the records it sorts (a sort cut short by
  // a full disk is not) takes the old index's place.
  const std::optional<int64_t> length = LengthOf(m, sorted);
  if (!ran) StopSort(m, s, out, "COLAT could not be found." + kept);
  if (!length) StopSort(m, s, out, "The sort made no " + sorted + "." + kept);
  if (*length != LengthOf(m, unsorted))
    StopSort(m, s, out,
             "The sort made " + sorted + " of " + std::to_string(*length) + " bytes." + kept);
  // The sort tool is not relied on to have flushed what it wrote.
  if (const int error = FlushSortOutput(m, sorted))
    StopSort(m, s, out, pc::FileFault{error, sorted, "write"}.message() + kept);
  if (m.dos.replace(sorted, index) != 0)
    StopSort(m, s, out, index + " couldn't be replaced." + kept);
  try {
    lines.commit();
  } catch (const pc::FileFault& fault) {
    StopSort(m, s, out, fault.message() + "  " + index + " is new; compile again.");
  }
  scratch.held.reset();
  if (!Removed(m, unsorted)) StopSort(m, s, out, "The sort's " + unsorted + " couldn't be deleted.");

  PrintScrollLine(m, out, "Sorting ... Done.");
  ShowCursor(m, s);
  PrintScrollLine(m, out, "");
}

}  // namespace korven::guidepak
