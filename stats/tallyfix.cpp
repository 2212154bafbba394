// TALLYFIX: the file prompt, then the record view of the file found until
// the operator goes back to the prompt; an empty name ends the run.
#include "stats/tallyfix.h"

#include "catalog/print_line.h"
#include "lib/dates.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "lib/strings.h"
#include "platform/numbers.h"
#include "stats/talyfeed_history.h"

namespace korven::tallyfix {

namespace {

// The length of M-DD-YY, 1+1+2+1+2 characters: a reply this long lacks the leading zero of its
// month.
constexpr std::size_t kShortDateLength = 7;

void ClearFromTop(pc::Machine& m) {
  m.con.locate(kTopRow, 1);
  ClearToEos(m);
}

void ShowRecord(pc::Machine& m, const FileHistRecord& record) {
  m.con.printLine("File: " + record.FileName());
  m.con.print("Downloads:");
  m.con.printItem(int64_t{record.Downloads()});
  m.con.newline();
  m.con.printLine("Last downloaded on " + ShownDate(record));
  m.con.newline();
  m.con.print(std::string(kEditPrompt));
}

// True when the record took a new value.
bool EditCount(pc::Machine& m, FileHistRecord& record) {
  m.con.newline();
  // Rounding comes before the range check: 2.5 is taken as 2 and 65535.4 as 65535, while 65535.5
  // becomes 65536 and is refused. The check in turn keeps the cast below within int32_t.
  const double count = pc::roundHalfEven(m.con.inputNumber(std::string(kCountPrompt)));
  if (count < 0 || count > FileHistRecord::kMaxDownloads) return false;
  record.SetDownloads(static_cast<int32_t>(count));
  return true;
}

// A date set on a record whose count is 0 is stored but still shown as N/A, since ShownDate looks
// at the count first.
bool EditDate(pc::Machine& m, FileHistRecord& record) {
  m.con.newline();
  const std::optional<std::string> packed = NewDate(m.con.inputText(std::string(kDatePrompt)));
  if (!packed) return false;
  record.SetLastDownload(*packed);
  return true;
}

// The record view of record found until a key other than N or D.
void EditRecord(pc::Machine& m, pc::RecordFile& history, int64_t found) {
  for (;;) {
    ClearFromTop(m);
    // Read again on each pass, so the view shows what the file now holds: the new value after a
    // put, the old one after a refused reply.
    FileHistRecord record(history.get(found));
    ShowRecord(m, record);
    const std::string key = Trim(Upper(m.con.readKeyChars()));
    if (key != "N" && key != "D") return;
    if (key == "N" ? EditCount(m, record) : EditDate(m, record)) history.put(found, record.Bytes());
  }
}

void EditFiles(pc::Machine& m) {
  pc::RecordFile history(m.dos, kFileHistName, FileHistRecord::kLength, pc::Share::Shared);
  const int64_t count = history.count();
  for (;;) {
    ClearFromTop(m);
    m.con.showCursor(true);
    // The lookup needs the name in the padded form that DirName gives; the trimmed copy serves the
    // test for an empty reply and the message.
    const std::string key = DirName(m.con.inputText(std::string(kFilePrompt)));
    const std::string name = Trim(key);
    if (name.empty()) return;
    const int64_t found = FindHistoryRecord(history, count, key);
    if (found != 0) {
      EditRecord(m, history, found);
      continue;
    }
    m.con.newline();
    // The input is a pause here: what is typed is dropped and the file prompt comes back.
    m.con.inputText(NotListedPrompt(name));
  }
}

}  // namespace

std::string NotListedPrompt(const std::string& name) {
  return "File " + name + " isn't listed.  Press enter ... ";
}

std::string ShownDate(const FileHistRecord& record) {
  if (record.Downloads() == 0) return std::string(kNoDate);
  const std::string date = ShortDate(UnpackDate(record.LastDownload()));
  return date.starts_with('0') ? std::string(kNoDate) : date;
}

// "7-04-95" becomes "07-04-95" and is checked as year 95, month 07 and day 04. "1--4-95" becomes
// "01--4-95", whose day reads as -4, so nothing is packed.
std::optional<std::string> NewDate(std::string reply) {
  if (reply.size() == kShortDateLength) reply.insert(0, "0");
  // The parts where PackDate reads them: year, month, day.
  const std::string tail = reply.size() > 2 ? reply.substr(reply.size() - 2) : reply;
  const std::string month = reply.substr(0, 2);
  // substr throws when its start lies past the end, so a very short reply gets an empty day
  // instead.
  const std::string day = reply.size() > 3 ? reply.substr(3, 2) : "";
  for (const std::string& part : {tail, month, day})
    if (pc::parseNumber(part) < 0) return std::nullopt;
  return PackDate(reply);
}

}  // namespace korven::tallyfix

int run_tallyfix(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  using namespace korven;
  using namespace korven::tallyfix;
  RunStartup(m, StartupRowFor(kProgram));
  try {
    EditFiles(m);
  } catch (const pc::FileFault& fault) {
    FileFaultStop(m, fault, std::string(kProgram), 1);
  }
  return 0;
}
