/*
 * Asks for the new start number until the answer lies in range, offering a default that leaves the
 * last message's number as it is. It needs the old-number table filled, since both the range and
 * the default come from it.
 */
#include "catalog/print_line.h"
#include "msgtools/message_records.h"
#include "msgtools/postshft.h"
#include "lib/whole_number_prompt.h"

namespace korven::postshft {

int32_t AskStart(Job& job) {
  pc::Machine& m = job.m;
  Screen& screen = job.screen;
  const NumberTables& tables = job.tables;
  const int n = tables.Count();
  // The last message gets start + n - 1, so even the highest start ends at kMaxMsgNumber - 1. For
  // the default, 200 messages ending at 5000 give 4801, and 4801 + 199 is 5000 again.
  const int64_t highest = kMaxMsgNumber - n;
  // The start that gives the last message the number it has now.
  const int64_t keep = n == 0 ? 1 : int64_t(tables.OldNumber(n)) - n + 1;
  for (;;) {
    m.con.locate(7, 1);
    ClearToEos(m);
    screen.Output().row = 7;
    screen.Line("What new starting message number do you want (1 to " + std::to_string(highest) +
                ") ?");
    screen.Line("");
    screen.Line("Using the default of " + std::to_string(keep) +
                " will maintain your current high message number.");
    m.con.locate(10, 1);
    int64_t start = InputWholeNumber(m, "Starting Number ", true);
    // An answer of 0 takes the default, which still has to pass the range test below.
    if (start == 0) {
      start = keep;
      m.con.printItem(keep);
    }
    m.con.newline();
    if (start >= 1 && start <= highest) return int32_t(start);
  }
}

}  // namespace korven::postshft
