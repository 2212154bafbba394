// PENSWAP: replaces one person's name by another in both name fields of
// every message header of MESSAGES.IND in the current directory. It reads no
// configuration; MESSAGES.IND stays shared, so the host may run meanwhile.
#include <string>
#include <vector>

#include "lib/standard_stop.h"
#include "lib/strings.h"
#include "msgtools/message_records.h"
#include "msgtools/whole_records.h"
#include "platform/machine.h"
#include "platform/numbers.h"

namespace {

constexpr const char* kProgram = "PENSWAP";

// A whole-field match: the stored name without its blank padding.
bool Holds(std::string field, const std::string& name) {
  field.resize(korven::TrimSpaces(field, 2));
  return field == name;
}

// Headers are rewritten after each field replaced, so a run that stops
// part-way leaves every earlier change in place.
int SwapNames(pc::Machine& m, const std::string& search, const std::string& replacement) {
  using korven::MessageHeader;
  // A missing MESSAGES.IND is created empty, as the host's own open does.
  pc::RecordFile headers(m.dos, korven::kMessagesIndName, MessageHeader::kLength,
                         pc::Share::Shared);
  const int64_t count = korven::WholeRecords(headers);
  int changed = 0;
  for (int64_t i = 1; i <= count; ++i) {
    MessageHeader header(headers.get(i));
    bool replaced = false;
    auto writeBack = [&] {
      headers.put(i, header.Bytes());
      m.con.printItem(int64_t{header.MsgNumber()});
      m.con.newline();
      replaced = true;
    };
    if (Holds(header.HeaderName1(), search)) {
      header.SetHeaderName1(replacement);
      writeBack();
    }
    if (Holds(header.HeaderName2(), search)) {
      header.SetHeaderName2(replacement);
      writeBack();
    }
    if (replaced) ++changed;
  }
  return changed;
}

}  // namespace

int run_penswap(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  using namespace korven;
  m.con.color(3, 1);
  m.con.cls();
  m.con.locate(12, 1);
  const std::string search = UpperTrim(m.con.inputText("Old Search Name "));
  const std::string replacement = UpperTrim(m.con.inputText("New Name "));
  int changed = 0;
  try {
    changed = SwapNames(m, search, replacement);
  } catch (const pc::FileFault& fault) {
    // Below the prompts, which stand on rows 12 and 13.
    FileFaultStopHere(m, fault, kProgram, 1);
  }
  m.con.newline();
  m.con.printLine("Name changed in" + pc::intText(changed) + "  messages.");
  return 0;
}
