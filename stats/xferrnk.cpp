// XFERRNK: start-up and title, one pass over the transfer log, the two
// rankings, the report.
#include "stats/xferrnk.h"

#include <optional>
#include <utility>

#include "lib/command_line.h"
#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "stats/transfer_log.h"

namespace korven::xferrnk {

namespace {
constexpr int kTransferLog = 72;
constexpr int kTitleColumn = 36;
constexpr int kBarColour = 4, kTitleColour = 7;  // light grey on red, whatever the configuration
constexpr int64_t kLogBytesPerCaller = 512;
constexpr int kPage = 0, kFullSpeed = -1;           // the bar is written without waiting for the retrace

// The log path, checked as soon as its line is read.
std::string Startup(pc::Machine& m) {
  const std::string program(kProgram);
  std::string log;
  RunStartup(m, StartupRowFor(kProgram), [&](int number, Config& cfg) {
    if (number != kTransferLog) return;
    log = cfg.Path(kTransferLog);
    RequireFile(m, log, program);
  });
  return log;
}

void DrawTitle(pc::Machine& m) {
  FastPrint(m, std::string(80, ' '), 1, 1, ColorAttr(kBarColour, kBarColour), kPage, kFullSpeed);
  FastPrint(m, " " + std::string(kProgram) + " ", 1, kTitleColumn,
            ColorAttr(kTitleColour, kBarColour), kPage, kFullSpeed);
}

struct Tallies {
  TransferTally downloads, uploads;
};

Tallies ScanLog(pc::Machine& m, const std::string& log) {
  pc::TextReader reader(m.dos, log, kUnshared);
  // A guess of a caller in every 512 bytes of the log: each tally's first
  // table is then at most a 16th of the log's size.
  const auto expected = std::size_t(reader.size() / kLogBytesPerCaller);
  Tallies t{TransferTally(expected), TransferTally(expected)};
  TransferLogRecord record;
  // The whole log is read: stopping once a table holds 2,000 callers, without
  // a word, would give a report that silently leaves callers out.
  while (record.ReadFrom(reader, TransferLogRecord::kUserField)) {
    // A line without a name field names no caller (an empty line at the end
    // of the log, a line cut short); it counts for nobody.
    if (record.FieldCount() < TransferLogRecord::kUserField) continue;
    (record.IsDownload() ? t.downloads : t.uploads).Count(record.User());
  }
  t.downloads.Finish();
  t.uploads.Finish();
  return t;
}

// The report, begun once the downloaders are ranked, so that its first
// section is on its way to disk while the uploaders are ranked. A fault on
// the way is held and stops the program where the report is finished, as a
// report begun there would, so the screen and the file operations are the
// same as for a report written whole at the end. A device shows the report
// as it is written: it gets the whole of it at the end, as it always did.
class Report {
 public:
  Report(pc::Machine& m, std::string name, const std::string& log)
      : m_(m),
        name_(std::move(name)),
        log_(log),
        overLog_(m.dos.sameFile(name_, log)),
        toDevice_(m.dos.resolve(name_).device != pc::Device::None) {}

  void Begin(const TransferTally& downloads, const RankOrder& order) {
    if (!toDevice_) Start(downloads, order);
  }

  void Finish(const TransferTally& downloads, const RankOrder& downloadOrder,
              const TransferTally& uploads, const RankOrder& uploadOrder) {
    // The report written over the log it was made from would lose the log.
    if (overLog_)
      OrderlyStop(m_, "The report can't be written over the transfer log " + log_ + ".  " +
                          std::string(kProgram) + " terminated.");
    if (toDevice_) Start(downloads, downloadOrder);
    if (held_) throw *held_;
    if (!uploads.empty()) text_->Section("Uploaders", uploads, uploadOrder);
    text_->Finish();
    file_->commit();
  }

 private:
  // The report's file and its downloaders' section.
  void Start(const TransferTally& downloads, const RankOrder& order) {
    if (overLog_) return;
    try {
      file_.emplace(m_.dos, name_);
      // The writer starts a long report on its way to disk as it goes.
      text_.emplace([this](std::string_view piece) { file_->write(piece); });
      text_->Section("Downloaders", downloads, order);
    } catch (const pc::FileFault& fault) {
      held_ = fault;
    }
  }

  pc::Machine& m_;
  const std::string name_, log_;
  const bool overLog_, toDevice_;
  std::optional<pc::ReplacingWriter> file_;
  std::optional<ReportText> text_;
  std::optional<pc::FileFault> held_;
};

void Run(pc::Machine& m, const std::vector<std::string>& args) {
  const std::string log = Startup(m);
  DrawTitle(m);
  m.con.newline();
  m.con.printLine("Scanning " + log + "...");
  Tallies tallies = ScanLog(m, log);
  std::string name = CommandTail(args);
  if (name.empty()) name = kDefaultReport;
  Report report(m, name, log);
  RankOrder downloads, uploads;
  m.con.newline();
  if (!tallies.downloads.empty()) {
    m.con.print("Sorting Downloaders");
    downloads = RankTable(m, tallies.downloads);
  }
  report.Begin(tallies.downloads, downloads);
  if (!tallies.uploads.empty()) {
    m.con.newline();
    m.con.print("Sorting Uploaders");
    uploads = RankTable(m, tallies.uploads);
  }
  m.con.newline();
  report.Finish(tallies.downloads, downloads, tallies.uploads, uploads);
  m.con.printLine(name + " Created.");
}
}  // namespace

}  // namespace korven::xferrnk

int run_xferrnk(pc::Machine& m, const std::vector<std::string>& args) {
  using namespace korven;
  try {
    xferrnk::Run(m, args);
  } catch (const pc::FileFault& fault) {
    FileFaultStop(m, fault, std::string(xferrnk::kProgram), 1);
  }
  return 0;
}
