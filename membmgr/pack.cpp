// The pack: the question, the sort, the two free-space tests and the backup
// that come before the pass over the users (pack_pass.cpp).
#include "membmgr/pack.h"

#include <cctype>
#include <cstdint>

#include "lib/dates.h"
#include "lib/file_services.h"
#include "lib/screen.h"
#include "lib/strings.h"
#include "lib/window.h"
#include "membmgr/section_bits.h"
#include "membmgr/user_sort.h"
#include "membmgr/users_hold.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace korven {

namespace {

// Added to the size of USERS in both free-space tests.
constexpr int64_t kSpareBytes = 4096;

// "Do you want to pack USERS (Y/n)" in its box; N ends the program.
void AskToPack(pc::Machine& m, MembmgrState& s) {
  if (s.DeletedCount != 0) {
    // Returns only when the node number is 0; on a multinode system the program ends here, before
    // the question.
    MultinodeWarning(m, s, s.CfgNodeNumber);
    DrawBoxWindow(m, 10, 23, 12, 57, s.fg, s.bg, s.ShadowStyle(), s.fg);
    FastPrint(m, "You've deleted one or more users!", 10, 24, s.FieldAttr, 0, -1);
  } else {
    DrawBoxWindow(m, 12, 23, 12, 55, s.fg, s.bg, s.ShadowStyle(), s.fg);
  }
  m.con.locate(12, 24);
  m.con.color(7);
  m.con.print("Do you want to pack USERS (");
  m.con.color(7 + 16);
  m.con.print("Y");
  m.con.color(7);
  m.con.print("/n)");
  m.con.color(s.fg);
  // Only N declines; Enter or another key goes on with the pack.
  if (UpperTrim(m.con.readKeyChars()) == "N") EndMembmgr(m, s);
}

[[noreturn]] void OutOfSpace(pc::Machine& m, const MembmgrState& s, const std::string& message) {
  m.con.locate(18, 1);
  m.con.printLine(message);
  m.con.beep();
  EndMembmgr(m, s);
}

int64_t FreeBytesFor(pc::Machine& m, const std::string& path) {
  int32_t free = 0;
  DiskFree(m, DriveOfPath(path), free);
  return free;
}

// The length of a file; 0 when there is none.
int64_t BytesOf(pc::Machine& m, const std::string& name) {
  int error = 0;
  const auto file = m.dos.open(name, pc::Access::Read, pc::Share::Shared, error);
  return file ? file->size() : 0;
}

// The sorted USERS becomes the backup: flushed and renamed into its place
// where the two share a disk (so it is written once), copied elsewhere.
// Returns the held file that is to be the new USERS: the sorted one after a
// copy, a new one under its name after a rename.
std::unique_ptr<pc::DosFile> BackUpSorted(pc::Machine& m, MembmgrState& s,
                                          std::unique_ptr<pc::DosFile> sorted,
                                          const std::string& bak) {
  sorted->setStamp(sorted->stamp());  // the stamp a copy would give it
  int failed = pc::ReplaceByRename(m.dos, *sorted, s.UsersSortFile(), bak);
  if (failed == 0) {
    sorted.reset();
    return OpenHeld(m, s.UsersSortFile(), true);
  }
  if (failed == pc::doserr::NotSameDevice) CopyOpenFile(m, *sorted, bak, failed);
  if (failed != 0) {
    m.con.print("Failed!");
    StopMembmgr(m, s, s.StopRow,
                "Cannot copy " + s.UsersSortFile() + " to " + bak + ".  MEMBMGR terminated.",
                kFileFailureStatus);
  }
  return sorted;
}

}  // namespace

PurgeVerdict JudgeUser(const UserRecord& user, int lapseDays, int purgeDays) {
  const int level = user.AccessLevel();
  const bool immune = TestBit(user.OptionFlags(), kImmuneFlag) != 0;
  const bool lockedOrSysop = level == 0 || level == 255;
  PurgeVerdict v;
  // With 90 purge days, a lapse of 90 is kept and 91 is purged; a user marked Deleted goes even at
  // 0. Level 0, level 255 or the immune flag overrides both.
  v.keep = (lapseDays <= purgeDays && user.Expertise() != kExpertiseDeleted) || lockedOrSysop ||
           immune;
  // An immune user at level 50 counts, as does a plain one at level 0; a user who is both immune
  // and at 0 or 255 is kept but not counted.
  v.countsInLapse = v.keep && !(immune && lockedOrSysop);
  return v;
}

namespace {
// Days between two day numbers, whichever is later.
int DaysApart(int today, int last) { return today > last ? today - last : last - today; }
}  // namespace

int LapseDays(int today, const UserRecord& user) {
  return DaysApart(today, DayNumber(UnpackDate(user.LastLogon())));
}

LapseDaysSince::LapseDaysSince(int today) : today_(today) {}

int LapseDaysSince::operator()(const UserRecord& user) {
  const std::string packed = user.LastLogon();
  const uint32_t date = uint32_t(uint8_t(packed[0])) << 16 | uint32_t(uint8_t(packed[1])) << 8 |
                        uint8_t(packed[2]);
  const std::size_t slot = (date ^ date >> 12) % kSlots;
  if (dates_[slot] != date + 1) {
    dates_[slot] = date + 1;
    days_[slot] = DayNumber(UnpackDate(packed));
  }
  return DaysApart(today_, days_[slot]);
}

int DriveOfPath(const std::string& path) {
  if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0])))
    return 0;
  // C: gives 3; a path without a drive letter has given 0 above.
  return std::toupper(static_cast<unsigned char>(path[0])) - 'A' + 1;
}

void MembmgrPack(pc::Machine& m, MembmgrState& s) {
  m.con.cls();
  if (!s.NoPrompt) AskToPack(m, s);

  WindowSpec progress;
  using W = WindowSpec;
  progress(W::kTop) = 12, progress(W::kLeft) = 30, progress(W::kBottom) = 14;
  progress(W::kRight) = 50, progress(W::kStyle) = 3, progress(W::kFg) = int16_t(s.fg);
  progress(W::kBg) = int16_t(s.bg), progress(W::kExplode) = -1, progress(W::kShadow) = -2;
  progress(W::kTitleFg) = 3, progress(W::kPage) = 0, progress(W::kNoSnow) = 0;
  std::string noTitle;
  DrawWindow3(m, progress, noTitle);
  m.con.locate(13, 32);
  m.con.showCursor(false);
  m.con.color(s.fg + 8);
  m.con.print("Sorting USERS ...");

  const int64_t need =
      pc::RecordFile::openRead(m.dos, s.UsersFile(), kUserRecordLength, pc::Share::Shared)
          ->bytes() +
      kSpareBytes;
  if (2 * need > FreeBytesFor(m, s.RW_path))
    OutOfSpace(m, s, "You don't have enough free space on your RW_path disk to proceed!");

  // USERS itself changes only once, when the whole new one takes its place:
  // until then the sorted copy and the backup are made beside it.
  UsersScratch scratch(m, s);
  std::unique_ptr<pc::DosFile> sorted = SortUsersAside(m, s);

  DrawWindow3(m, progress, noTitle);
  m.con.locate(13, 32);
  m.con.print("Backing USERS ...");
  m.con.color(s.fg);

  // The old backup stays whole until the new one is complete and replaces
  // it, so the room it takes counts as free for the new one.
  const std::string bak = s.CfgBackupPath + "USERS" + ".BAK";
  if (FreeBytesFor(m, s.CfgBackupPath) + BytesOf(m, bak) < need)
    OutOfSpace(m, s, "You don't have enough disk space to create " + bak + "!");
  std::unique_ptr<pc::DosFile> out = BackUpSorted(m, s, std::move(sorted), bak);

  RunPackPass(m, s, bak, std::move(out));
  m.con.locate(24, 1);
  EndMembmgr(m, s);
}

}  // namespace korven
