#include <string>

#include "membmgr/user_record.h"
#include "msgtools/message_records.h"
#include "msgtools/postshft.h"
#include "msgtools/whole_records.h"

namespace korven::postshft {

void RenumberUserPointers(Job& job) {
  Screen& screen = job.screen;
  // The user lines scroll below the pass headings, which stay in view.
  screen.Output().top = screen.Output().row;
  pc::RecordFile& users = *job.users;
  HoldUsers(job);
  // A torn last record is no user: it is passed over.
  const int64_t count = WholeRecords(users);
  std::string line;
  for (int64_t u = 1; u <= count; ++u) {
    const UserRecord user(users.view(u));
    const int32_t old = user.HMP();
    const int32_t renumbered = old == 0 ? 0 : job.tables.NewNumberOf(old);
    if (old != 0) job.changes.users.push_back({u, old, renumbered});
    line.assign(user.UserNameField());
    line += "  Old: ";
    AppendField7(line, old);
    line += "  New: ";
    AppendField7(line, renumbered);
    screen.Line(line);
  }
  for (int i = 0; i < 3; ++i) screen.Line("");
  screen.Line("Pass 3 Completed.");
  screen.Line("");
  screen.Line("Pass 4: Updating YOUR HMP ... Old:         New:");
}

void RenumberSysopPointer(Job& job) {
  Screen& screen = job.screen;
  PrintLine& out = screen.Output();
  const int32_t old = MsgBaseHeader(job.text->get(1)).SysopHMP();
  // Both values go on the line just printed, wherever scrolling has put it.
  --out.row;
  out.column = 36;
  screen.BrightLine(Field7(old));
  --out.row;
  const int32_t renumbered = old == 0 ? 0 : job.tables.NewNumberOf(old);
  if (old != 0) job.changes.sysop = PointerChange{0, old, renumbered};
  out.column = 49;
  screen.BrightLine(Field7(renumbered));
}

}  // namespace korven::postshft
