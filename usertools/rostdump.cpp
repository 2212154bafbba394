// ROSTDUMP: lists USERS of the current directory into a report file while
// the names scroll by at the left; any key ends the listing after the line
// being written. USERS is only read (shared), so the host may be up.
#include "usertools/rostdump.h"

#include <utility>

#include "catalog/print_line.h"
#include "lib/command_line.h"
#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "lib/strings.h"

namespace korven::rostdump {

namespace {
constexpr int kTextBg = 15, kDataDir = 28, kTitleFg = 116, kTitleBg = 117;
constexpr int kPromptRow = 12, kStatusRow = 25, kFirstNameRow = 2, kClearFromRow = 24;
const std::string kUsersName = "USERS";
constexpr std::string_view kStatusText = "Press ANY Key to Halt";

[[noreturn]] void StopDump(pc::Machine& m, const std::string& reason) {
  OrderlyStop(m, reason + "  " + std::string(kProgram) + " terminated.");
}

// A stop once names are listed: rows 24 and 25 are cleared as at the
// listing's end (the status line goes; the names' window always keeps its
// last row blank) and the message takes them, below every name shown. At
// row 12 it would run over the names there.
[[noreturn]] void StopListing(pc::Machine& m, const std::string& reason, int exitCode) {
  m.con.beep();
  m.con.locate(kClearFromRow, 1);
  ClearToEos(m);
  m.con.print(reason + "  " + std::string(kProgram) + " terminated.");
  m.exit(exitCode);
}

// What a report written over them would lose: the database it lists, the
// name indexes beside it and in the data directory (line 28), the
// configuration.
std::vector<std::string> FilesNotToReplace(const Config& cfg) {
  std::vector<std::string> files;
  for (const std::string& dir : {std::string(), cfg.Prefix(kDataDir)})
    for (const char* name : {"USERS", "USERS.IND", "NEWUSERS.IND"}) files.push_back(dir + name);
  files.push_back("KORVEN.CFG");
  return files;
}

// Row 25 in the title bar's colours, the hint where the title text would be.
void PaintStatusLine(pc::Machine& m, int titleFg, int titleBg) {
  FastPrint(m, std::string(80, ' '), kStatusRow, 1, ColorAttr(titleFg, titleBg), 0, 0);
  const int textFg = titleBg == titleFg ? titleBg + 8 : titleBg;
  FastPrint(m, " " + std::string(kStatusText) + " ", kStatusRow,
            (78 - int(kStatusText.size())) / 2, ColorAttr(textFg, titleFg), 0, 0);
}

std::string ReportName(pc::Machine& m, const std::vector<std::string>& args) {
  std::string name = CommandTail(args);
  m.con.locate(kPromptRow, 1);
  if (name.empty()) name = m.con.inputText("Output filespec ");
  return name;
}

// The report is written beside its old version and takes its name only when
// complete, so a run that stops leaves the old report as it was.
void WriteReport(pc::Machine& m, const std::string& name, pc::RecordFile& users, int64_t count,
                 const RatingWeights& weights, PrintLine& names) {
  pc::ReplacingWriter report(m.dos, name);
  std::string header, record;
  for (const std::string& line : ReportHeader()) header += line + "\r\n";
  ReportBatches lines(report, std::move(header), m.dos.resolve(name).device != pc::Device::None);
  for (int64_t n = 1; n <= count; ++n) {
    users.getInto(n, record);
    const UserRecord& user = lines.add(record);
    PrintScrollLine(m, names, TrimmedSpaces(user.UserNameField(), 2));
    const std::optional<float> rating = UserRating(user, weights, kListingRating);
    if (!rating)
      StopListing(m,
                  "The rating of user " + std::to_string(n) +
                      " has no value: see rating lines 52-59 and 104-109 of KORVEN.CFG.",
                  0);
    lines.rate(*rating);
    if (m.con.keyWaiting()) {
      m.con.readKeyChars();
      break;
    }
  }
  lines.finish();
  report.commit();
}
}  // namespace

}  // namespace korven::rostdump

int run_rostdump(pc::Machine& m, const std::vector<std::string>& args) {
  using namespace korven;
  using namespace korven::rostdump;
  const StartupRow& row = StartupRowFor(kProgram);
  const Config cfg = RunStartup(m, row);
  const int textAttr = ColorAttr(FoldedForeground(cfg, row), cfg.Integer(kTextBg));
  const RatingWeights weights = RatingWeightsOf(cfg);

  RequireFile(m, kUsersName, std::string(kProgram));
  std::unique_ptr<pc::RecordFile> users;
  bool format512 = false;
  try {
    users = pc::RecordFile::openRead(m.dos, kUsersName, UserRecord::kLength, pc::Share::Shared);
    users->readAhead(128);  // the report only reads, in record order
    format512 = UserRecord(users->get(1)).FormatVersion() == kUserFormatVersion;
  } catch (const pc::FileFault& f) {
    FileFaultStop(m, f, std::string(kProgram), 1);
  }
  if (!format512) {
    m.con.beep();
    m.con.printLine("This isn't a 5.12 USERS file!");
    return 0;
  }
  const int64_t count = users->count();

  const std::string name = ReportName(m, args);
  if (name.empty()) return 0;
  for (const std::string& file : FilesNotToReplace(cfg))
    if (m.dos.sameFile(name, file))
      StopDump(m, "The report can't be written over " + file + " itself.");
  PrintLine names{print_line::kRostdump, kFirstNameRow, textAttr};
  PaintStatusLine(m, cfg.Integer(kTitleFg), cfg.Integer(kTitleBg));

  try {
    WriteReport(m, name, *users, count, weights, names);
  } catch (const pc::FileFault& f) {
    StopListing(m, f.message(), 1);
  }

  m.con.locate(kClearFromRow, 1);
  ClearToEos(m);
  return 0;
}
