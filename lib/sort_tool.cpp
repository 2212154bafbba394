#include "lib/sort_tool.h"

#include <memory>
#include <string>
#include <string_view>

#include "lib/strings.h"
#include "outside/colat/colat_command.h"

namespace korven {

namespace {
// How the tool starts each of its messages.
constexpr std::string_view kToolPrefix = "COLAT:";

// The sorts started while it stands leave flushing to their caller.
struct CallerFlushes {
  explicit CallerFlushes(pc::Shell& shell) : shell_(shell) {
    shell_.childSettings.push_back(std::string(colat::CallerFlushesSetting) + "=1");
  }
  ~CallerFlushes() { shell_.childSettings.pop_back(); }
  pc::Shell& shell_;
};

}  // namespace

int FlushSortOutput(pc::Machine& m, std::string_view output) {
  int error = 0;
  const std::unique_ptr<pc::DosFile> file = m.dos.open(output, pc::Access::Read, pc::Share::Shared, error);
  return file ? file->flush() : error;
}

bool RunColat(pc::Machine& m, const std::string& commandLine, std::string* reason) {
  const CallerFlushes flushes(m.shell);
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
  const CallerFlushes flushes(m.shell);
  std::vector<int> statuses;
  return m.shell.runTogether(commandLines, statuses, meanwhile);
}

std::string ColatUsersSortCommand(const std::string& rwPath) {
  // An rwPath of "DATA\" sorts DATA\USERS into DATA\USERS.SRT.
  return "COLAT " + rwPath + "USERS" + " " + rwPath + "USERS" + ".SRT /L512 /+1,31 /Q";
}

std::string ColatHelpIndexSortCommand(const std::string& records, const std::string& sorted) {
  return "COLAT " + records + " " + sorted + " /L24 /+1,20 /Q";
}

}  // namespace korven
