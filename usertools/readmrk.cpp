// READMRK: sets every user's high message pointer to one value, typically
// after the message base was renumbered or emptied.
#include <string>
#include <vector>

#include "lib/strings.h"
#include "membmgr/user_record.h"
#include "platform/machine.h"
#include "platform/numbers.h"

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
  const int32_t hmp = pc::toInt32(m.con.inputNumber("New HMP (0-9,999,999) "));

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
    m.con.beep();
    m.con.printLine("This isn't a version 5.12 USERS file!");
  }
  m.con.newline();
  return 0;
}
