// FILEVETO: start-up, the choice of the reject list, the pass over it, and
// the offer to erase it.
#include "stats/fileveto.h"

#include "lib/command_line.h"
#include "lib/file_services.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "lib/strings.h"
#include "membmgr/rating_weights_config.h"
#include "stats/fileveto_pass.h"
#include "stats/host_logs.h"

namespace korven::fileveto {

namespace {
constexpr int kTextFg = 14, kDataDir = 28;

Settings Startup(pc::Machine& m) {
  const std::string program(kProgram);
  const auto requireDataFiles = [&](const std::string& dir) {
    RequireFile(m, dir + std::string(kUsersName), program);
    RequireFile(m, dir + std::string(kUsersIndexName), program);
  };
  const Config cfg = RunStartup(m, StartupRowFor(kProgram), [&](int number, Config& c) {
    if (number == kDataDir) requireDataFiles(c.Prefix(kDataDir));
  });
  // A configuration that ends before line 28 gives no data directory: the
  // files are still required, so that none is made up in the current one.
  if (cfg.LinesRead() < kDataDir) requireDataFiles("");
  return Settings{cfg.Integer(kTextFg), cfg.Prefix(kDataDir), RatingWeightsOf(cfg)};
}

// The command tail when it names an existing file, else REJECT when that
// exists, else the name the operator types (which must exist).
std::string ChooseList(pc::Machine& m, const std::vector<std::string>& args) {
  std::string name = CommandTail(args);
  if (!FileThere(m, name)) name = kRejectListName;
  m.con.locate(kListRow, 1);
  if (FileThere(m, name)) return name;
  name = UpperTrim(m.con.inputText(std::string(kListPrompt)));
  RequireFile(m, name, std::string(kProgram));
  m.con.newline();
  return name;
}

void OfferToErase(pc::Machine& m, const Settings& s, const std::string& list) {
  m.con.print("Shall I erase " + list + " (");
  m.con.color(BlinkingColour(s.textFg));
  m.con.print("Y");
  m.con.color(s.textFg);
  const std::string reply = Upper(m.con.inputText("/n) "));
  if (reply != "Y" && !reply.empty()) return;
  int result = 0;
  DeleteFile(m, list, result);
  m.con.newline();
  // A list left in place would be taken back again by the next run.
  m.con.printLine(list + (result == 0 ? " deleted." : " couldn't be deleted!"));
  if (result != 0) m.exit(1);
}

void Run(pc::Machine& m, const std::vector<std::string>& args) {
  const Settings s = Startup(m);
  const std::string list = ChooseList(m, args);
  TakeBackList(m, s, list);
  m.con.printLine(std::string(kProgram) + " completed.");
  m.con.newline();
  OfferToErase(m, s, list);
}
}  // namespace

}  // namespace korven::fileveto

int run_fileveto(pc::Machine& m, const std::vector<std::string>& args) {
  using namespace korven;
  try {
    fileveto::Run(m, args);
  } catch (const pc::FileFault& fault) {
    FileFaultStop(m, fault, std::string(fileveto::kProgram), 1);
  }
  return 0;
}
