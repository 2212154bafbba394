// ROSTSYNC: carries the caller on line at one board over to another board's
// user database. Silent unless it stops on an error; a stop on a file that
// could not be opened, read or written, the lock included, exits with 1.
#include "usertools/rostsync.h"

#include "lib/command_line.h"
#include "lib/dates.h"
#include "lib/file_services.h"
#include "lib/standard_stop.h"
#include "lib/strings.h"
#include "membmgr/user_index.h"
#include "platform/numbers.h"
#include "usertools/sys_info_record.h"
#include "usertools/users_lock.h"

namespace korven::rostsync {

namespace {
const std::string kUsersName = "USERS", kUsersIndexName = "USERS.IND",
                  kNewUsersIndexName = "NEWUSERS.IND";

std::string Trimmed(std::string s) {
  s.resize(TrimSpaces(s, 3));
  return s;
}

std::optional<SectionDefaults> ReadSectionDefaults(pc::Machine& m, const std::string& file) {
  if (!FileThere(m, file)) return std::nullopt;
  return SectionDefaults(
      pc::RecordFile::openRead(m.dos, file, SectionDefaults::kLength, pc::Share::Shared)->get(1));
}

// The target's record of the caller, or 0 when neither index knows the
// caller. An entry that names no whole record of USERS, or a record of
// someone else, stops the run: the index is stale, and writing there would
// change another user or add records that no index describes.
int64_t FindCaller(pc::Machine& m, const TargetSettings& t, pc::RecordFile& users,
                   const std::string& key) {
  std::optional<IndexMatch> match = BisectUserIndex(m, t.RW_path + kUsersIndexName, key);
  if (!match) match = ScanNewUsersIndex(m, t.RW_path + kNewUsersIndexName, key);
  if (!match) return 0;
  const std::string gives = match->file + " gives record " + std::to_string(match->recordNumber) +
                            " for " + Trimmed(key) + ", ";
  if (match->recordNumber < 1 || match->recordNumber > users.bytes() / users.recordLength())
    StopSync(m, gives + "which " + t.RW_path + kUsersName + " doesn't have.");
  const std::string holder = UserRecord(users.get(match->recordNumber)).UserName();
  if (holder != key)
    StopSync(m, gives + "where " + t.RW_path + kUsersName + " holds " + Trimmed(holder) + ".");
  return match->recordNumber;
}

void CopyOptionFlags(pc::RecordFile& users, int64_t number, const UserRecord& source) {
  UserRecord user(users.get(number));
  user.SetOptionFlags(source.OptionFlags());
  users.put(number, user.Bytes());
}

// Gives a file back the length it had before this run added to it, unless
// something was added after it meanwhile.
void TakeBackAddition(pc::RecordFile& file, int64_t oldBytes, int64_t addedUpTo) {
  if (file.bytes() <= oldBytes || file.bytes() > addedUpTo) return;
  if (file.file().seek(oldBytes) == 0) file.file().truncateHere();
}

void AppendNewUser(pc::Machine& m, const TargetSettings& t, pc::RecordFile& users,
                   const UserRecord& source) {
  if (const std::string fault = NewUserSettingsFault(t); !fault.empty()) StopSync(m, fault);
  const int64_t number = users.appendSlot();
  if (!pc::fitsInt16(double(number)))
    StopSync(m, t.RW_path + kUsersName + " already holds the most users an index can name.");
  const UserRecord user =
      NewTargetUser(source, t, PackDate(m.clock.dateText()), PackTime(m.clock.timeText()),
                    ReadSectionDefaults(m, t.RW_path + std::string(kSectionDefaultsFileName)));

  // Both files are open for writing before a byte is written: a record that
  // no index names would be added again by every later run.
  pc::RecordFile newUsers(m.dos, t.RW_path + kNewUsersIndexName, UserIndexEntry::kLength,
                          pc::Share::Shared);
  const int64_t entry = newUsers.appendSlot();
  const int64_t usersBefore = users.bytes(), entriesBefore = newUsers.bytes();
  try {
    users.put(number, user.Bytes());
    newUsers.put(entry, UserIndexEntry(user.UserName(), int16_t(number)).Bytes());
  } catch (const pc::FileFault&) {
    // A failed write leaves neither the record nor its entry behind.
    TakeBackAddition(newUsers, entriesBefore, entry * newUsers.recordLength());
    TakeBackAddition(users, usersBefore, number * users.recordLength());
    throw;
  }
}

void UpdateTarget(pc::Machine& m, const TargetSettings& t, const UserRecord& source) {
  pc::RecordFile users(m.dos, t.RW_path + kUsersName, UserRecord::kLength, pc::Share::Shared);
  const int64_t found = FindCaller(m, t, users, source.UserName());
  if (found != 0)
    CopyOptionFlags(users, found, source);
  else
    AppendNewUser(m, t, users, source);
}

void Sync(pc::Machine& m, const std::vector<std::string>& args) {
  const BoardDirs dirs = SplitCommandTail(CommandTail(args));
  if (!dirs.message.empty()) {
    m.con.beep();
    m.con.printLine(dirs.message);
    return;
  }
  for (const std::string& file : {dirs.source + std::string(kSysInfoFileName),
                                  dirs.source + "KORVEN.CFG", dirs.target + "KORVEN.CFG"})
    RequireFile(m, file, std::string(kStopName));

  const std::optional<UserRecord> caller = ReadSourceCaller(m, dirs.source);
  if (!caller) return;  // nobody on line
  const TargetSettings target = ReadTargetSettings(m, dirs.target);
  if (target.CfgNodeNumber == 0) {
    UpdateTarget(m, target, *caller);
    return;
  }

  const std::string lockFile = target.CfgLockDir + std::string(kUsersLockName);
  // Writing on under another node's lock, and clearing it afterwards, would
  // undo the very exclusion the lock is for.
  if (!AcquireLock(m, lockFile, target.CfgLockWait))
    StopSync(m,
             lockFile + " is still held after the lock wait (line 78) of " +
                 std::to_string(target.CfgLockWait) + " seconds.",
             kFileFailureStatus);
  HeldLock lock(m, lockFile);
  UpdateTarget(m, target, *caller);
  lock.release();
}
}  // namespace

void StopSync(pc::Machine& m, const std::string& reason, int exitCode) {
  OrderlyStop(m, reason + "  " + std::string(kProgram) + " terminated.", exitCode);
}

}  // namespace korven::rostsync

int run_rostsync(pc::Machine& m, const std::vector<std::string>& args) {
  try {
    korven::rostsync::Sync(m, args);
  } catch (const pc::FileFault& f) {
    // The lock, if taken, was released on the way out.
    korven::rostsync::StopSync(m, f.message(), korven::kFileFailureStatus);
  }
  return 0;
}
