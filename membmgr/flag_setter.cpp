// Mode F: one option flag set or cleared in every record of USERS, each
// record listed as it goes. USERS stays shared: a record whose flag changes
// is rewritten whole, at once.
#include <cmath>
#include <string>
#include <vector>

#include "lib/picture.h"
#include "lib/strings.h"
#include "membmgr/membmgr_state.h"
#include "membmgr/section_bits.h"
#include "membmgr/user_names.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/numbers.h"

namespace korven {

void MembmgrFlagSetter(pc::Machine& m, MembmgrState& s) {
  m.con.locate(12, 1);
  // From the menu the cursor is still hidden; the prompt waits at it.
  m.con.showCursor(true);
  m.con.printLine("Globally Set or Reset User Flag Bits.");
  m.con.newline();
  const std::vector<std::string> reply =
      m.con.input("Enter Bitnum(1-64),S)et or C)lear (Ex: 11,c) (q,q to quit) ",
                  {pc::ItemKind::Text, pc::ItemKind::Text});
  const double number = pc::parseNumber(UpperTrim(reply[0]));
  const std::string action = UpperTrim(reply[1]);
  const char letter = action.empty() ? ' ' : action[0];

  if (number > 0 && number <= kOptionFlagCount && (letter == 'S' || letter == 'C')) {
    const int flag = int(std::trunc(number));
    pc::RecordFile users(m.dos, s.UsersFile(), kUserRecordLength, pc::Share::Shared);
    const int64_t n = users.count();
    for (int64_t i = 1; i <= n; ++i) {
      UserRecord user(users.get(i));
      m.con.print(FormatPicture(kMaskPurgedUserNumber, {i}));
      m.con.printLine(user.UserName());
      const std::string before = user.OptionFlags();
      std::string flags = before;
      if (letter == 'S')
        SetBit(flags, flag);
      else
        ClearBit(flags, flag);
      // A record that keeps its bytes is not written: the copy read here
      // would undo what a node wrote to the record meanwhile.
      if (flags == before) continue;
      user.SetOptionFlags(flags);
      users.put(i, user.Bytes());
    }
  }
  m.con.locate(24, 1);
  EndMembmgr(m, s);
}

}  // namespace korven
