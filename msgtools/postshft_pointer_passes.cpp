#include "membmgr/user_record.h"
#include "msgtools/message_records.h"
#include "msgtools/postshft.h"

namespace korven::postshft {

void RenumberUserPointers(Job& job) {
  Screen& screen = job.screen;
  // The user lines scroll below the pass headings, which stay in view.
  screen.Output().top = screen.Output().row;
  pc::RecordFile& users = *job.users;
  const int64_t count = users.count();
  for (int64_t u = 1; u <= count; ++u) {
    UserRecord user(users.get(u));
    const int32_t old = user.HMP();
    if (old != 0) {
      user.SetHMP(job.tables.NewNumberOf(old));
      users.put(u, user.Bytes());
    }
    screen.Line(user.UserName() + "  Old: " + Field7(old) + "  New: " + Field7(user.HMP()));
  }
  for (int i = 0; i < 3; ++i) screen.Line("");
  screen.Line("Pass 3 Completed.");
  screen.Line("");
  screen.Line("Pass 4: Updating YOUR HMP ... Old:         New:");
}

void RenumberSysopPointer(Job& job) {
  Screen& screen = job.screen;
  PrintLine& out = screen.Output();
  MsgBaseHeader base(job.text->get(1));
  const int32_t old = base.SysopHMP();
  // Both values go on the line just printed, wherever scrolling has put it.
  --out.row;
  out.column = 36;
  screen.BrightLine(Field7(old));
  --out.row;
  if (old != 0) {
    base.SetSysopHMP(job.tables.NewNumberOf(old));
    job.text->put(1, base.Bytes());
  }
  out.column = 49;
  screen.BrightLine(Field7(base.SysopHMP()));
}

}  // namespace korven::postshft
