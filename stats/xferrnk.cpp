// XFERRNK: start-up and title, one pass over the transfer log, the two
// rankings, the report.
#include "stats/xferrnk.h"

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
constexpr std::size_t kPiecesPerStart = 4;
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

void ScanLog(pc::Machine& m, const std::string& log, Tallies& t) {
  pc::TextReader reader(m.dos, log, kUnshared);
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
}

// The orders the callers of the tallies are reported in.
struct Rankings {
  RankOrder downloads, uploads;
};

void WriteReport(pc::Machine& m, const std::string& name, const std::string& log,
                 const Tallies& t, const Rankings& r) {
  // The report written over the log it was made from would lose the log.
  if (m.dos.sameFile(name, log))
    OrderlyStop(m, "The report can't be written over the transfer log " + log + ".  " +
                       std::string(kProgram) + " terminated.");
  pc::ReplacingWriter report(m.dos, name);
  std::size_t pieces = 0;
  WriteReportText(t.downloads, r.downloads, t.uploads, r.uploads, [&](std::string_view piece) {
    report.write(piece);
    // A long report goes on its way to disk as it is written, so the flush
    // of its commit has less to wait for.
    if (++pieces % kPiecesPerStart == 0) report.file().startFlush();
  });
  report.commit();
}

void Run(pc::Machine& m, const std::vector<std::string>& args) {
  const std::string log = Startup(m);
  DrawTitle(m);
  m.con.newline();
  m.con.printLine("Scanning " + log + "...");
  Tallies tallies;
  ScanLog(m, log, tallies);
  Rankings r;
  m.con.newline();
  if (!tallies.downloads.empty()) {
    m.con.print("Sorting Downloaders");
    r.downloads = RankTable(m, tallies.downloads);
  }
  if (!tallies.uploads.empty()) {
    m.con.newline();
    m.con.print("Sorting Uploaders");
    r.uploads = RankTable(m, tallies.uploads);
  }
  m.con.newline();
  std::string report = CommandTail(args);
  if (report.empty()) report = kDefaultReport;
  WriteReport(m, report, log, tallies, r);
  m.con.printLine(report + " Created.");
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
