#include "lib/sort_tool.h"

#include <string_view>

#include "lib/strings.h"

namespace korven {

namespace {
// How the tool starts each of its messages.
constexpr std::string_view kToolPrefix = "COLAT:";
}  // namespace

bool RunColat(pc::Machine& m, const std::string& commandLine, std::string* reason) {
  int status = 0;
  if (!reason) return m.shell.run(commandLine, status);
  std::string errors;
  const bool ran = m.shell.run(commandLine, status, &errors);
  for (char& c : errors)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  errors = Trim(errors);
  if (errors.starts_with(kToolPrefix)) errors = Trim(errors.substr(kToolPrefix.size()));
  *reason = errors;
  return ran;
}

std::vector<bool> RunColatsTogether(pc::Machine& m, const std::vector<std::string_view>& commandLines,
                                    const std::function<void()>& meanwhile) {
  std::vector<int> statuses;
  return m.shell.runTogether(commandLines, statuses, meanwhile);
}

std::string ColatUsersSortCommand(const std::string& rwPath) {
  return "COLAT " + rwPath + "USERS" + " " + rwPath + "USERS" + ".SRT /L512 /+1,31 /Q";
}

std::string ColatHelpIndexSortCommand(const std::string& records, const std::string& sorted) {
  return "COLAT " + records + " " + sorted + " /L24 /+1,20 /Q";
}

}  // namespace korven
