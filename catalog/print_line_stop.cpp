/*
 * Puts a closing message through the print line, whose advanced row then places the cursor, and
 * exits.
 */
#include "catalog/print_line_stop.h"

namespace korven {

void StopBelowPrintLines(pc::Machine& m, PrintLine& out, const std::string& message,
                         int exitCode) {
  m.con.beep();
  PrintScrollLine(m, out, "");
  PrintScrollLine(m, out, message);
  m.con.locate(out.row, 1);
  m.exit(exitCode);
}

}  // namespace korven
