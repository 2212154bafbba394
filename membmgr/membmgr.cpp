// MEMBMGR: the operator's tool for the user database. After the start-up it
// runs one mode, chosen on the command line or from its menu: the record
// editor (E), the pack and purge (P) or the global option-flag setter (F).
// Every mode ends the program.
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/file_services.h"
#include "lib/screen.h"
#include "lib/strings.h"
#include "membmgr/membmgr_startup.h"
#include "membmgr/membmgr_state.h"
#include "membmgr/users_hold.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace korven {

namespace {

// The password of the dummy first user can be set from the environment.
constexpr const char* kDummyPasswordSetting = "KORVEN_DUMMY_PASSWORD";

void ShowMenu(pc::Machine& m, const MembmgrState& s) {
  DrawBoxWindow(m, 12, 17, 12, 62, s.fg, s.bg, s.ShadowStyle(), s.BrightColor(), "Function");
  m.con.locate(12, 18);
  m.con.color(s.fg + 16);
  m.con.print("E");
  m.con.color(s.fg);
  FastPrint(m, "dit users, P)ack users, or Set/reset F)lags", 12, 19, s.TextAttr, 0, -1);
}

// The mode that a menu key chooses: "E" for Enter, blank for the space bar;
// a key that is neither a mode nor R or S ends the program.
char MenuChoice(pc::Machine& m, MembmgrState& s) {
  ShowMenu(m, s);
  std::string key = m.con.readKeyChars();
  if (key == "\r") key = "E";
  key = UpperTrim(key);
  if (key != "E" && key != "F" && key != "P" && key != "R" && key != "S" && !key.empty())
    EndMembmgr(m, s);
  if (key == "P") s.NoPrompt = false;
  m.con.cls();
  return key.empty() ? ' ' : key[0];
}

[[noreturn]] void StartEditor(pc::Machine& m, MembmgrState& s) {
  s.NoPrompt = false;
  if (!FileThere(m, s.UsersIndexFile())) {
    MembmgrSort(m, s, SortVariant::Startup);
    // The editor shares USERS with the nodes.
    UsersHold::Release(s);
    s.StopRow = 0;
  }
  RunRecordEditor(m, s);
  LeaveEditor(m, s);
}

[[noreturn]] void RunMode(pc::Machine& m, MembmgrState& s) {
  for (;;) {
    switch (s.Mode) {
      case 'E': StartEditor(m, s);
      case 'P': MembmgrPack(m, s);
      case 'F': MembmgrFlagSetter(m, s);
      default: s.Mode = MenuChoice(m, s);
    }
  }
}

}  // namespace

}  // namespace korven

int run_membmgr(pc::Machine& m, const std::vector<std::string>& args) {
  korven::MembmgrState s;
  if (const char* password = std::getenv(korven::kDummyPasswordSetting)) s.DummyPassword = password;
  try {
    korven::StartMembmgr(m, s, args);
    korven::RunMode(m, s);
  } catch (const pc::FileFault& fault) {
    // A file that failed under a mode still gives the keyboard back as found,
    // and a step with windows on the screen has its message below them.
    if (s.StopRow != 0)
      korven::StopMembmgr(m, s, s.StopRow, fault.message() + "  MEMBMGR terminated.",
                          korven::kFileFailureStatus);
    korven::RestoreLockKeys(m, s);
    throw;
  }
}

