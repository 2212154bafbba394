// PENSWAP: replaces one person's name by another in both name fields of
// every message header of MESSAGES.IND in the current directory. It reads no
// configuration; MESSAGES.IND stays shared, so the host may run meanwhile.
#include <string>
#include <vector>

#include "lib/shared_record_pass.h"
#include "lib/standard_stop.h"
#include "lib/strings.h"
#include "msgtools/message_records.h"
#include "msgtools/whole_records.h"
#include "platform/machine.h"
#include "platform/numbers.h"

namespace {

constexpr const char* kProgram = "PENSWAP";

// A whole-field match: the stored name without its blank padding.
bool Holds(std::string_view field, const std::string& name) {
  return korven::TrimmedSpaces(field, 2) == name;
}

// The name fields of a header that hold the search name: 0, 1 or 2.
struct Match {
  bool first, second;
  int Count() const { return int(first) + int(second); }
};

Match Matches(const korven::MessageHeader& header, const std::string& search) {
  return {Holds(header.HeaderName1(), search), Holds(header.HeaderName2(), search)};
}

// Each header is written back as soon as it is changed, so a run that stops
// part-way leaves every earlier change in place. Its number is listed once
// for each field replaced.
int SwapNames(pc::Machine& m, const std::string& search, const std::string& replacement) {
  using korven::MessageHeader;
  // A missing MESSAGES.IND is created empty, as the host's own open does.
  pc::RecordFile headers(m.dos, korven::kMessagesIndName, MessageHeader::kLength,
                         pc::Share::Shared);
  int changed = 0;
  korven::ChangeSharedRecords(
      headers, korven::WholeRecords(headers),
      [&](std::string& record) {
        MessageHeader header(record);
        const Match match = Matches(header, search);
        if (match.first) header.SetHeaderName1(replacement);
        if (match.second) header.SetHeaderName2(replacement);
        record.assign(header.View());
        return match.Count() > 0;
      },
      [&](int64_t, std::string_view before, std::string_view after) {
        const int fields = Matches(MessageHeader(before), search).Count();
        for (int k = 0; k < fields; ++k) {
          m.con.printItem(int64_t{MessageHeader(after).MsgNumber()});
          m.con.newline();
        }
        ++changed;
      });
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
