#include "msgtools/postshft.h"

#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "membmgr/user_record.h"
#include "msgtools/message_records.h"

namespace korven::postshft {

namespace {

constexpr int kTextFg = 14, kTextBg = 15, kDataDir = 28, kMaxMessages = 39;
constexpr int kClosingRow = 22, kLastRow = 24;
constexpr int kFileFault = 1;

// Line 39 sizes the tables as soon as it is read; a count that no table can
// have ends the start-up there.
void OnConfigLine(Job& job, int number, const Config& cfg) {
  if (number == kTextBg) job.screen.SetColours(cfg.Integer(kTextFg), cfg.Integer(kTextBg));
  if (number == kDataDir) job.RW_path = cfg.Prefix(kDataDir);
  if (number == kMaxMessages) {
    job.CfgMaxMessages = cfg.Integer(kMaxMessages);
    // Tested before NumberTables is built from it; 0 is accepted.
    if (job.CfgMaxMessages < 0)
      Stop(job, cfg.file() + " line 39 holds " + std::to_string(job.CfgMaxMessages) +
                    ", but the message tables need a size from 0 to 32767.");
    job.tables = NumberTables(job.CfgMaxMessages);
  }
}

// Ends the run with exit code 0, where Stop goes through OrderlyStop.
void Refuse(Job& job, const std::string& message) {
  job.m.con.beep();
  job.m.con.printLine(message);
  job.m.exit(0);
}

// Once the passes have begun, a failed file operation is reported in the
// closing line's place, below their lines.
[[noreturn]] void FileFaultStop(Job& job, const pc::FileFault& fault) {
  const std::string message = fault.message() + "  " + std::string(kProgram) + " terminated.";
  if (!job.passesBegun) OrderlyStop(job.m, message, kFileFault);
  job.m.con.beep();
  PrintLine& out = job.screen.Output();
  out.column = 1;
  out.row = kClosingRow;
  job.screen.Line(message);
  job.m.con.locate(kLastRow, 1);
  job.m.exit(kFileFault);
}

void Close(Job& job) {
  Screen& screen = job.screen;
  screen.Output().column = 1;
  screen.Output().row = kClosingRow;
  screen.Line("POSTSHFT Completed.");
  job.m.con.locate(kLastRow, 1);
}

void ReportFinishedRun(Job& job) {
  Screen& screen = job.screen;
  screen.Output().row = 3;
  screen.Output().column = 1;
  screen.Line("An earlier POSTSHFT was stopped while it put its renumbering in place.");
  screen.Line("That renumbering is now complete.  Run POSTSHFT again to renumber anew.");
  Close(job);
}

// The new files of a run that stops before its journal is complete go with it.
struct NewFilesGuard {
  Job& job;
  ~NewFilesGuard() { DropNewFiles(job); }
};

}  // namespace

void Stop(Job& job, const std::string& reason) {
  OrderlyStop(job.m, reason + "  " + std::string(kProgram) + " terminated.");
}

void TestVersions(Job& job) {
  job.text.emplace(job.m.dos, job.File(kMessagesTxtName), MsgBaseHeader::kLength, kUnshared);
  // Only its first record changes, at the end, and is flushed then: whatever
  // else of the file is still on its way to disk goes now, while the passes
  // run, so that flush waits for that record alone.
  job.text->startFlush();
  const MsgBaseHeader base(job.text->get(1));
  job.m.con.locate(3, 1);
  if (base.FormatVersion() != MsgBaseHeader::kFormatVersion512)
    Refuse(job, "These are not version 5.12 message files!");
  job.users.emplace(job.m.dos, job.File(kUsersName), UserRecord::kLength, kUnshared);
  if (UserRecord(job.users->get(1)).FormatVersion() != kUserFormatVersion)
    Refuse(job, "This is not a version 5.12 USERS file!");
}

}  // namespace korven::postshft

int run_postshft(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  using namespace korven;
  using namespace korven::postshft;
  Job job(m);
  NewFilesGuard guard{job};
  try {
    RunStartup(m, StartupRowFor(kProgram),
               [&job](int number, Config& cfg) { OnConfigLine(job, number, cfg); });
    const std::string program(kProgram);
    RequireFile(m, job.File(kMessagesIndName), program);
    RequireFile(m, job.File(kMessagesTxtName), program);
    RequireFile(m, job.File(kUsersName), program);

    // Every file is held before anything is written, so a refused open
    // leaves the base as it was; the files close as the stack unwinds.
    TestVersions(job);
    HoldBase(job);
    if (FinishInterruptedRun(job)) {
      ReportFinishedRun(job);
      return 0;
    }
    ReadNumbers(job);
    job.tables.Renumber(AskStart(job));
    job.passesBegun = true;
    RenumberHeaders(job);
    RenumberUserPointers(job);
    RenumberSysopPointer(job);
    Commit(job);

    Screen& screen = job.screen;
    screen.Output().column = 1;
    for (int i = 0; i < 3; ++i) screen.Line("");
    Close(job);
  } catch (const pc::FileFault& fault) {
    FileFaultStop(job, fault);
  }
  return 0;
}
