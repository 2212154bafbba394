// The name sort of USERS and the rebuild of USERS.IND from it, at the
// editor's start when the index is missing and when the editor is left after
// changes that break the name order.
#include "membmgr/user_sort.h"

#include <memory>

#include "lib/screen.h"
#include "lib/sort_tool.h"
#include "membmgr/user_index.h"
#include "membmgr/users_hold.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace korven {

namespace {

// Where a sort's stops are printed: below its window.
constexpr int kSortStopRow = 18;

}  // namespace

UsersScratch::UsersScratch(pc::Machine& m, MembmgrState& s) : m_(m), s_(s) {
  s.StopRow = kSortStopRow;
  UsersHold::Take(m, s);
}

UsersScratch::~UsersScratch() {
  if (s_.Hold) m_.dos.remove(s_.UsersSortFile());
}

std::unique_ptr<pc::DosFile> SortUsersAside(pc::Machine& m, MembmgrState& s) {
  RemoveOrStop(m, s, s.UsersSortFile());
  std::string reason;
  RunColat(m, ColatUsersSortCommand(s.RW_path), &reason);
  int error = 0;
  std::unique_ptr<pc::DosFile> sorted =
      m.dos.open(s.UsersSortFile(), pc::Access::ReadWrite, pc::Share::DenyWrite, error);
  if (!sorted) SortToolMissing(m, s, reason);
  // A sort that lost or invented records never takes USERS's place.
  if (sorted->size() != s.Hold->bytes()) {
    const std::string lengths = s.UsersSortFile() + " holds " + std::to_string(sorted->size()) +
                                " bytes and " + s.UsersFile() + " " +
                                std::to_string(s.Hold->bytes()) + ".";
    sorted.reset();
    SortToolMissing(m, s, lengths);
  }
  return sorted;
}

void SortAndReplaceUsers(pc::Machine& m, MembmgrState& s) {
  {
    UsersScratch scratch(m, s);
    std::unique_ptr<pc::DosFile> sorted = SortUsersAside(m, s);
    // The new index is made from the sorted file and waits, on disk, beside
    // the old one, so it takes its place right after USERS's: a run killed
    // between the two leaves the host an index of another file's records
    // for no more than the moment between two renames.
    DrawIndexWindow(m, s);
    pc::ReplacingWriter index(m.dos, s.UsersIndexFile());
    index.write(UserIndexBytes(m, s.UsersSortFile()));
    index.flush();
    PutInPlaceOfUsers(m, s, s.UsersSortFile(), std::move(sorted));
    index.commit();
    s.IndexDue = false;
  }
  RemoveOrStop(m, s, s.NewUsersIndexFile());
}

void DrawSortWindow(pc::Machine& m, const MembmgrState& s) {
  m.con.cls();
  DrawBoxWindow(m, 12, 28, 12, 51, s.fg, s.bg, s.ShadowStyle(), s.fg);
}

std::string UserIndexBytes(pc::Machine& m, const std::string& usersFile) {
  auto users = pc::RecordFile::openRead(m.dos, usersFile, kUserRecordLength, pc::Share::Shared);
  std::string entries;
  const int64_t n = users->count();
  for (int64_t i = 1; i <= n; ++i) {
    const UserRecord user(users->get(i));
    entries += UserIndexEntry(user.UserName(), int16_t(i)).Bytes();
  }
  return entries;
}

void WriteUserIndex(pc::Machine& m, MembmgrState& s) {
  // Written beside the old index and put in its place when whole, so a
  // failed write never leaves a short index that the host would search.
  pc::ReplacingWriter index(m.dos, s.UsersIndexFile());
  index.write(UserIndexBytes(m, s.UsersFile()));
  index.commit();
  s.IndexDue = false;
}

void DrawIndexWindow(pc::Machine& m, const MembmgrState& s) {
  DrawSortWindow(m, s);
  FastPrint(m, "Creating USERS.IND ...", 12, 29, s.TextAttr, 0, -1);
  m.con.showCursor(false);
}

void BuildUserIndex(pc::Machine& m, MembmgrState& s) {
  DrawIndexWindow(m, s);
  WriteUserIndex(m, s);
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
  SortAndReplaceUsers(m, s);
}

void LeaveEditor(pc::Machine& m, MembmgrState& s) {
  m.con.locate(25, 1);
  if (s.NeedsSort) MembmgrSort(m, s, SortVariant::Leave);
  if (s.DeletedCount != 0) MembmgrPack(m, s);
  m.con.locate(24, 1);
  EndMembmgr(m, s);
}

}  // namespace korven
