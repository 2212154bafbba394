// READMRK: sets every user's high message pointer to one value, typically
// after the message base was renumbered or emptied.
#include <string>
#include <vector>

#include "lib/standard_stop.h"
#include "lib/strings.h"
#include "lib/whole_number_prompt.h"
#include "membmgr/user_record.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "usertools/user_sweep.h"

namespace {

constexpr const char* kProgram = "READMRK";
constexpr const char* kUsersName = "USERS";

std::string withoutTrailingSpaces(std::string s) {
  s.resize(korven::TrimSpaces(s, 2));
  return s;
}

}  // namespace

int run_readmrk(pc::Machine& m, const std::vector<std::string>&) {
  m.con.color(3, 1);
  m.con.border(1);
  m.con.cls();
  // Never created here: an empty USERS left behind in the wrong directory
  // would pass for a database of another version.
  korven::RequireFile(m, kUsersName, kProgram);
  m.con.locate(12, 1);
  m.con.cursorShape(1, 6);
  const int32_t hmp = korven::InputWholeNumber(m, "New HMP (0-9,999,999) ", false);
  const auto refuse = [&](const std::string& message) {
    m.con.beep();
    m.con.printLine(message);
  };

  int status = 0;
  try {
    pc::RecordFile users(m.dos, kUsersName, korven::UserRecord::kLength, pc::Share::Exclusive);
    // Held unshared: read and written back a block of records at a time.
    users.batchInBlocks(korven::kSweepBlock);
    if (korven::HoldsFormat512(users)) {
      korven::RewriteUsers(
          users, users.count(), [](const korven::UserRecord&) { return true; },
          [&](const korven::UserRecord& user) {
            m.con.printLine(withoutTrailingSpaces(user.UserName()));
          },
          [&](korven::UserRecord& user) { user.SetHMP(hmp); });
      users.writeBack();
    } else {
      refuse("This isn't a version 5.12 USERS file!");
    }
  } catch (const pc::FileFault& fault) {
    // A USERS that a node holds open, or a failed write: told below the reply
    // like the version message.
    refuse(fault.message() + "  " + kProgram + " terminated.");
    status = 1;
  }
  m.con.newline();
  return status;
}
