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

// Record 1 as it stands now. A file too short to hold it is no message base:
// a header made up of zeros would be written into it.
korven::MsgBaseHeader ReadBaseHeader(pc::Machine& m, pc::RecordFile& base,
                                     const std::string& name) {
  if (base.bytes() < int64_t{korven::MsgBaseHeader::kLength})
    korven::OrderlyStop(m, name + " holds no whole base header.  " + kProgram + " terminated.", 1);
  return korven::MsgBaseHeader(base.get(1));
}
}  // namespace

int run_callers(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  using namespace korven;
  const Config cfg = RunStartup(m, StartupRowFor(kProgram));
  const std::string name = cfg.Prefix(kDataDir) + std::string(kMessagesTxtName);
  RequireFile(m, name, kProgram);
  try {
    pc::RecordFile base(m.dos, name, MsgBaseHeader::kLength, pc::Share::Shared);
    m.con.printLine("The current #callers is" +
                    pc::intText(ReadBaseHeader(m, base, name).CallerCount()) + ".");
    m.con.newline();
    const int32_t value = InputWholeNumber(m, "New value ", false);
    // Read again: the host may have written the header while the operator typed.
    MsgBaseHeader header = ReadBaseHeader(m, base, name);
    header.SetCallerCount(value);
    base.put(1, header.Bytes());
    m.con.newline();
    m.con.printLine("Record changed to" + pc::intText(value) + ".");
  } catch (const pc::FileFault& fault) {
    FileFaultStopHere(m, fault, kProgram, 1);
  }
  return 0;
}
