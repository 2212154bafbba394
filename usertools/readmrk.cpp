// READMRK: sets every user's high message pointer to one value, typically
// after the message base was renumbered or emptied.
#include <string>
#include <vector>

#include "lib/strings.h"
#include "lib/whole_number_prompt.h"
#include "membmgr/user_record.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace {

std::string withoutTrailingSpaces(std::string s) {
  s.resize(korven::TrimSpaces(s, 2));
  return s;
}

}  // namespace

int run_readmrk(pc::Machine& m, const std::vector<std::string>&) {
  m.con.color(3, 1);
  m.con.border(1);
  m.con.cls();
  m.con.locate(12, 1);
  m.con.cursorShape(1, 6);
  const int32_t hmp = korven::InputWholeNumber(m, "New HMP (0-9,999,999) ", false);
  const auto refuse = [&](const std::string& message) {
    m.con.beep();
    m.con.printLine(message);
  };

  try {
    // The host's own open would create a missing USERS; it then holds no
    // record 1 and fails the version test below.
    pc::RecordFile users(m.dos, "USERS", korven::UserRecord::kLength, pc::Share::Exclusive);
    const int64_t count = users.count();
    if (korven::UserRecord(users.get(1)).FormatVersion() == korven::kUserFormatVersion) {
      for (int64_t n = 1; n <= count; ++n) {
        korven::UserRecord user(users.get(n));
        m.con.printLine(withoutTrailingSpaces(user.UserName()));
        user.SetHMP(hmp);
        users.put(n, user.Bytes());
      }
    } else {
      refuse("This isn't a version 5.12 USERS file!");
    }
  } catch (const pc::FileFault& fault) {
    // A USERS that a node holds open, or a failed write: told below the reply
    // like the version message, and the run still ends with code 0.
    refuse(fault.message() + "  READMRK terminated.");
  }
  m.con.newline();
  return 0;
}
