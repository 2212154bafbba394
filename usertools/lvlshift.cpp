// LVLSHIFT: moves every user of one access level to another in USERS of the
// current directory and, where SECTIONS.ACC configures the new level, makes
// the users' sections follow its mask. USERS stays shared: live nodes keep
// running while the records are rewritten one by one.
#include <optional>
#include <string>
#include <vector>

#include "lib/keyboard_mouse_sound.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "lib/strings.h"
#include "platform/machine.h"
#include "usertools/lvlshift_mask.h"
#include "usertools/user_sweep.h"

namespace {

using namespace korven;

constexpr const char* kProgram = "LVLSHIFT";
constexpr const char* kUsersName = "USERS";

const char* const kHelp[] = {
    "LVLSHIFT is a 5.12(+) format utility which allows the SysOp to change all",
    "access=XX users to access=YY.  If there exists a valid allowed sections",
    "mask for access=YY in SECTIONS.ACC, LVLSHIFT will impose it on each user's",
    "record.  Any selected sections flags turned on in the user's record which",
    "are not allowed in the new allowed sections mask will be turned off.  All",
    "other selected section flags will remain uneffected.",
    "",
    "If a proper mask in SECTIONS.ACC does not exist then only the access will",
    "be changed.",
    "",
    "You may also specify whether newly added sections get turned on in the",
    "user's SELECTED sections.",
    "",
};

void RefuseVersion(pc::Machine& m) {
  Chirp(m);
  m.con.printLine("This isn't an Tavrin 5.12 format USERS file!");
  Chirp(m);
}

// Moves the users of level from to level to; returns how many there were.
int64_t MoveUsers(pc::Machine& m, pc::RecordFile& users, int64_t count, int from, int to,
                  const LevelMask& mask, bool selectAll) {
  const int nameRow = m.con.row();
  return RewriteUsers(
      users, count, [&](const UserRecord& user) { return user.AccessLevel() == from; },
      [&](const UserRecord& user) {
        // Each name overwrites the one before on the same row.
        m.con.locate(nameRow, 1);
        m.con.showCursor(false);
        m.con.print(user.UserName());
      },
      [&](UserRecord& user) {
        user.SetAccessLevel(uint8_t(to));
        if (mask.state == LevelMask::State::Valid) ImposeLevelMask(user, mask.bits, selectAll);
      });
}

}  // namespace

int run_lvlshift(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  RunStartup(m, StartupRowFor(kProgram));
  RequireFile(m, kUsersName, kProgram);
  try {
    pc::RecordFile users(m.dos, kUsersName, UserRecord::kLength, pc::Share::Shared);
    const int64_t count = users.count();
    const bool format512 = HoldsFormat512(users);
    m.con.locate(3, 1);
    m.con.showCursor(true);
    if (!format512) {
      RefuseVersion(m);
      return 0;
    }
    for (const char* line : kHelp) m.con.printLine(line);

    // Any answer outside 1-255, 0 included, ends the run without a word.
    const std::optional<int> from =
        LevelFromReply(m.con.inputNumber("Enter the ACCESS value to change FROM (1-255, 0=Quit) "));
    if (!from) return 0;
    const std::optional<int> to =
        LevelFromReply(m.con.inputNumber("Enter the ACCESS value to change TO (1-255, 0=Quit) "));
    if (!to) return 0;

    const LevelMask mask = ReadLevelMask(m, *to);
    m.con.printLine(LevelMaskReport(mask, *to));
    const bool selectAll =
        UpperTrim(m.con.inputText(
            "Do you want new sections activated in the users' SELECTED sections (N/y) ")) == "Y";
    m.con.newline();

    const int64_t changed = MoveUsers(m, users, count, *from, *to, mask, selectAll);
    m.con.newline();
    m.con.newline();
    m.con.print("Done. ");
    m.con.printItem(changed);
    m.con.printLine("users were changed.");
  } catch (const pc::FileFault& fault) {
    FileFaultStop(m, fault, kProgram, 1);
  }
  return 0;
}
