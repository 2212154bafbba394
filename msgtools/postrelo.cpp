// POSTRELO: moves every message of one message section to another by
// rewriting the Section byte of its header. MESSAGES.IND stays shared, so
// the host may run meanwhile; each header is written back whole.
#include <string>
#include <vector>

#include "catalog/print_line.h"
#include "catalog/print_line_stop.h"
#include "lib/screen.h"
#include "lib/shared_record_pass.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "msgtools/message_records.h"
#include "msgtools/whole_records.h"
#include "lib/whole_number_prompt.h"
#include "platform/machine.h"
#include "platform/numbers.h"

namespace {

constexpr const char* kProgram = "POSTRELO";
constexpr int kTextFg = 14, kTextBg = 15, kDataDir = 28;
constexpr int kFirstRow = 3;

bool IsSection(int32_t n) { return n >= 1 && n <= 255; }

// The number of headers moved from one section to the other, each listed.
int MoveSection(pc::Machine& m, korven::PrintLine& out, const std::string& file, uint8_t from,
                uint8_t to) {
  using korven::MessageHeader;
  pc::RecordFile headers(m.dos, file, MessageHeader::kLength, pc::Share::Shared);
  int moved = 0;
  korven::ChangeSharedRecords(
      headers, korven::WholeRecords(headers),
      [&](std::string& record) {
        MessageHeader header(record);
        if (header.Section() != from) return false;
        header.SetSection(to);
        record.assign(header.View());
        return true;
      },
      [&](int64_t, std::string_view, std::string_view after) {
        korven::PrintScrollLine(
            m, out, pc::digitsOnly(pc::intText(MessageHeader(after).MsgNumber())) + " moved ...");
        ++moved;
      });
  return moved;
}

}  // namespace

int run_postrelo(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  using namespace korven;
  const Config cfg = RunStartup(m, StartupRowFor(kProgram));
  PrintLine out{print_line::kStandard};
  out.attr = ColorAttr(cfg.Integer(kTextFg), cfg.Integer(kTextBg));
  out.row = kFirstRow;
  PrintScrollLine(m, out, "Moves messages from one section to another.");
  PrintScrollLine(m, out, "");

  // Any answer outside 1-255 is the way to leave: the run ends unannounced.
  m.con.locate(out.row, 1);
  const int32_t from =
      InputWholeNumber(m, "Message section to move FROM (1-255, 0 to end) ", false);
  if (!IsSection(from)) return 0;
  m.con.newline();
  const int32_t to = InputWholeNumber(m, "Message section to move TO (1-255, 0 to end) ", false);
  if (!IsSection(to)) return 0;
  m.con.newline();
  if (from == to) {
    m.con.printLine("Huh??  I could move from" + pc::intText(from) + " to" + pc::intText(to) +
                    " , but why bother?");
    m.con.newline();
    return 0;
  }

  out.row = m.con.row();
  const std::string file = cfg.Prefix(kDataDir) + std::string(kMessagesIndName);
  RequireFile(m, file, kProgram);
  int moved = 0;
  try {
    moved = MoveSection(m, out, file, uint8_t(from), uint8_t(to));
  } catch (const pc::FileFault& fault) {
    // Headers already moved stay moved; each was written whole.
    StopBelowPrintLines(m, out, fault.message() + "  " + kProgram + " terminated.", 1);
  }
  PrintScrollLine(m, out, "");
  PrintScrollLine(m, out, "POSTRELO completed. " + pc::intText(moved) + " messages moved.");
  PrintScrollLine(m, out, "");
  m.con.locate(out.row, 1);
  return 0;
}
