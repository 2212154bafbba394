// The name sort of USERS and the rebuild of USERS.IND from it, at the
// editor's start when the index is missing and when the editor is left after
// changes that break the name order.
#include "membmgr/user_sort.h"

#include "lib/file_services.h"
#include "lib/screen.h"
#include "lib/sort_tool.h"
#include "lib/standard_stop.h"
#include "membmgr/user_index.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace korven {

bool SortUsersToSrt(pc::Machine& m, const MembmgrState& s) {
  KillFile(m, s.UsersSortFile());
  RunColat(m, ColatUsersSortCommand(s.RW_path));
  return FileThere(m, s.UsersSortFile()) != 0;
}

void ReplaceUsersWithSorted(pc::Machine& m, const MembmgrState& s,
                            std::initializer_list<std::string> alsoDelete) {
  KillFile(m, s.UsersFile());
  for (const std::string& name : alsoDelete) KillFile(m, name);
  if (m.dos.rename(s.UsersSortFile(), s.UsersFile()) == 0) return;
  RestoreLockKeys(m, s);
  OrderlyStop(m, "Couldn't rename " + s.UsersSortFile() + " to " + s.UsersFile() +
                     "!  MEMBMGR terminated.");
}

void DrawSortWindow(pc::Machine& m, const MembmgrState& s) {
  m.con.cls();
  DrawBoxWindow(m, 12, 28, 12, 51, s.fg, s.bg, s.ShadowStyle(), s.fg);
}

void BuildUserIndex(pc::Machine& m, MembmgrState& s) {
  DrawSortWindow(m, s);
  FastPrint(m, "Creating USERS.IND ...", 12, 29, s.TextAttr, 0, -1);
  m.con.showCursor(false);
  auto users = pc::RecordFile::openRead(m.dos, s.UsersFile(), kUserRecordLength,
                                        pc::Share::Shared);
  std::string entries;
  const int64_t n = users->count();
  for (int64_t i = 1; i <= n; ++i) {
    const UserRecord user(users->get(i));
    entries += UserIndexEntry(user.UserName(), int16_t(i)).Bytes();
  }
  // Written beside the old index and put in its place when whole, so a
  // failed write never leaves a short index that the host would search.
  pc::ReplacingWriter index(m.dos, s.UsersIndexFile());
  index.write(entries);
  index.commit();
}

void MembmgrSort(pc::Machine& m, MembmgrState& s, SortVariant variant) {
  if (variant == SortVariant::Startup) {
    DrawSortWindow(m, s);
    FastPrint(m, "Creating USERS.IND ...", 12, 29, s.TextAttr, 0, -1);
    m.con.showCursor(false);
  } else {
    m.con.cls();
    MultinodeWarning(m, s, s.CfgNodeNumber);
    DrawSortWindow(m, s);
    m.con.locate(12, 32);
    m.con.showCursor(false);
    m.con.color(s.fg, s.bg);
    m.con.print("Sorting USERS ...");
  }
  if (!SortUsersToSrt(m, s)) SortToolMissing(m, s);
  if (variant == SortVariant::Startup)
    ReplaceUsersWithSorted(m, s, {s.NewUsersIndexFile()});
  else
    ReplaceUsersWithSorted(m, s, {s.UsersIndexFile(), s.NewUsersIndexFile()});
  BuildUserIndex(m, s);
}

void LeaveEditor(pc::Machine& m, MembmgrState& s) {
  m.con.locate(25, 1);
  if (s.NeedsSort) MembmgrSort(m, s, SortVariant::Leave);
  if (s.DeletedCount != 0) MembmgrPack(m, s);
  m.con.locate(24, 1);
  EndMembmgr(m, s);
}

}  // namespace korven
