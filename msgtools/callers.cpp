// CALLERS: shows the host's caller count and replaces it with a value the
// operator types. The host may keep running: only the count's four bytes of
// the base header change.
#include <string>
#include <vector>

#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "msgtools/message_records.h"
#include "lib/whole_number_prompt.h"
#include "platform/machine.h"
#include "platform/numbers.h"

namespace {
constexpr int kDataDir = 28;
constexpr const char* kProgram = "CALLERS";
}  // namespace

int run_callers(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  using namespace korven;
  const Config cfg = RunStartup(m, StartupRowFor(kProgram));
  const std::string name = cfg.Prefix(kDataDir) + std::string(kMessagesTxtName);
  RequireFile(m, name, kProgram);
  try {
    pc::RecordFile base(m.dos, name, MsgBaseHeader::kLength, pc::Share::Shared);
    m.con.printLine("The current #callers is" +
                    pc::intText(MsgBaseHeader(base.get(1)).CallerCount()) + ".");
    m.con.newline();
    const int32_t value = InputWholeNumber(m, "New value ", false);
    // Read again: the host may have written the header while the operator typed.
    MsgBaseHeader header(base.get(1));
    header.SetCallerCount(value);
    base.put(1, header.Bytes());
    m.con.newline();
    m.con.printLine("Record changed to" + pc::intText(value) + ".");
  } catch (const pc::FileFault& fault) {
    FileFaultStop(m, fault, kProgram);
  }
  return 0;
}
