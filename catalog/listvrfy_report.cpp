// The end of the check: the summary at the foot of the screen and the
// missing names on the screen, the printer or in the missing-files list.
#include <optional>

#include "catalog/catalog_records.h"
#include "catalog/listvrfy.h"

namespace korven::listvrfy {

namespace {

constexpr int kFootRow = 25;

void PrintSummary(pc::Machine& m, const CheckResult& r) {
  m.con.locate(kFootRow, 1);
  // Through the console, so the screen moves on past the halt line.
  m.con.print(std::string(80, ' '));
  m.con.print(std::string(kProgram) + " completed. ");
  m.con.printItem(r.tested);
  m.con.print("files were checked. ");
  if (r.missing > 0) {
    m.con.printItem(r.missing);
    m.con.print(r.missing == 1 ? "was" : "were");
    m.con.print(" missing.");
  }
  m.con.newline();
  m.con.newline();
}

// A line on the screen and, when it is on, the printer.
void Show(pc::Machine& m, bool printer, const std::string& line) {
  m.con.printLine(line);
  if (printer) m.printer.printLine(line);
}

}  // namespace

void ReportMissing(pc::Machine& m, const CheckResult& r, Output output,
                   const std::string& listName) {
  PrintSummary(m, r);
  const bool printer = output == Output::Printer;
  // A list of an earlier run is replaced only by a complete new one.
  std::optional<pc::ReplacingWriter> list;
  if (output == Output::File) list.emplace(m.dos, listName);
  std::string lines;

  if (r.missing == 0) {
    m.con.printLine("All the files in your DIR exist in your download paths.  Good management!");
  } else {
    Show(m, printer, "The following file(s) couldn't be found in your download paths:");
    Show(m, printer, "");
    for (const std::string& name : r.listed) {
      Show(m, printer, name);
      lines += MissingListLine(name) + "\r\n";
    }
    // The summary line has scrolled away by now: the count goes with the notice.
    if (r.missing > int64_t(r.listed.size()))
      Show(m, printer,
           "Only the first " + std::to_string(r.listed.size()) + " of " +
               std::to_string(r.missing) + " missing files are listed.");
  }
  if (list) {
    list->write(lines);
    list->commit();
  }
}

}  // namespace korven::listvrfy
