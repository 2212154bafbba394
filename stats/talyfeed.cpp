// TALYFEED: the menu, then one pass over the chosen log.
#include "stats/talyfeed.h"

#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "lib/file_names.h"
#include "stats/transfer_log.h"

namespace korven::talyfeed {

namespace {
// Keys into the configuration, not values: what cfg returns for 14 and 15 makes the window's
// colour, and for 72 the transfer log's path.
constexpr int kTextFg = 14, kTextBg = 15, kTransferLog = 72;
constexpr int kMenuCursorStart = 1, kMenuCursorStop = 6;

void Run(pc::Machine& m, const Config& cfg) {
  const std::string program(kProgram);
  const std::string logName(FileNamePart(cfg.Path(kTransferLog)));
  RequireFile(m, std::string(kFileHistName), program);
  pc::RecordFile history(m.dos, kFileHistName, FileHistRecord::kLength, kUnshared);
  // Held unshared: the lookups bisect one read of it, the counts go back in
  // one write at the end.
  history.holdInMemory(pc::RecordFile::Writes::Batched);

  m.con.locate(kMenuRow, 1);
  m.con.showCursor(true);
  m.con.cursorShape(kMenuCursorStart, kMenuCursorStop);
  m.con.printLine(MenuLine(logName));
  const std::string answer = m.con.inputText(std::string(kQuitPrompt));

  // Read after both prompts are printed, so the window of names starts on the row where they left
  // the cursor.
  const int top = m.con.row();
  PrintLine shown{print_line::kTalyfeed, top, ColorAttr(cfg.Integer(kTextFg), cfg.Integer(kTextBg)),
                  1, top};
  m.con.showCursor(false);
  // t keeps references to history and shown, so both must outlive it.
  Tally t{m, history, history.count(), shown};
  if (answer == "1")
    TallyCallLog(t);
  else if (answer == "2")
    TallyTransferLog(t, logName);
  // Reached whatever the answer, though with one other than 1 or 2 nothing was counted. A
  // FileFault thrown during the pass leaves Run before this line, so the batched counts are not
  // written by it.
  history.writeBack();
}
}  // namespace

std::string MenuLine(const std::string& logName) {
  return "Update FILEHIST.RND based on Data in 1) CALLERS or 2) " + logName + ",";
}

}  // namespace korven::talyfeed

int run_talyfeed(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  using namespace korven;
  using namespace korven::talyfeed;
  const Config cfg = RunStartup(m, StartupRowFor(kProgram));
  try {
    Run(m, cfg);
  } catch (const pc::FileFault& fault) {
    FileFaultStop(m, fault, std::string(kProgram), 1);
  }
  m.con.locate(kLastRow, 1);
  return 0;
}
