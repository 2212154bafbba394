// A program that prints many lines through the scrolling console, to time
// the console and the terminal presenter.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/machine.h"

int run_consoleflood(pc::Machine& m, const std::vector<std::string>& args) {
  const long lines = args.empty() ? 100000 : std::atol(args[0].c_str());
  m.con.color(7, 1);
  m.con.cls();
  for (long i = 1; i <= lines; ++i) {
    m.con.print("Line");
    m.con.printItem(int64_t(i));
    m.con.printLine(" of the flood, printed through the scrolling console.");
  }
  return 0;
}
