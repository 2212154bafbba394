// EVNTCLOK: writes the date and time of the host's next event, as typed on
// the command line, to EVENTDUE.TIM in the current directory.
#include <string>
#include <vector>

#include "lib/command_line.h"
#include "lib/strings.h"
#include "platform/machine.h"

using korven::Trim;

namespace {
constexpr std::string_view kOutput = "EVENTDUE.TIM";
}

int run_evntclok(pc::Machine& m, const std::vector<std::string>& args) {
  const std::string s = korven::CommandTail(args);
  const auto blank = s.find(' ');
  if (blank == std::string::npos || blank == 0) {
    m.con.beep();
    m.con.printLine("Usage:  EVNTCLOK mm-dd-yy hh:mm[:ss]");
    return 0;
  }
  pc::ReplacingWriter out(m.dos, kOutput);
  out.write(Trim(s.substr(0, blank)) + "\r\n");
  out.write(Trim(s.substr(blank)) + "\r\n");
  out.commit();
  return 0;
}
