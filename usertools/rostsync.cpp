// ROSTSYNC: carries the caller on line at one board over to another board's
// user database. Silent unless it stops on an error; exit code 0 always.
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
// caller. An entry that names no record of USERS stops the run: writing
// there would add records that no index describes.
int64_t FindCaller(pc::Machine& m, const TargetSettings& t, const pc::RecordFile& users,
                   const std::string& key) {
  std::optional<IndexMatch> match = BisectUserIndex(m, t.RW_path + kUsersIndexName, key);
  if (!match) match = ScanNewUsersIndex(m, t.RW_path + kNewUsersIndexName, key);
  if (!match) return 0;
  if (match->recordNumber < 1 || match->recordNumber > users.count())
    StopSync(m, match->file + " gives record " + std::to_string(match->recordNumber) + " for " +
                    Trimmed(key) + ", which " + t.RW_path + kUsersName + " doesn't have.");
  return match->recordNumber;
}

void CopyOptionFlags(pc::RecordFile& users, int64_t number, const UserRecord& source) {
  UserRecord user(users.get(number));
  user.SetOptionFlags(source.OptionFlags());
  users.put(number, user.Bytes());
}

void AppendNewUser(pc::Machine& m, const TargetSettings& t, pc::RecordFile& users,
                   const UserRecord& source) {
  if (const std::string fault = NewUserSettingsFault(t); !fault.empty()) StopSync(m, fault);
  // The record after the last, and the entry after the last.
  const double number = pc::roundHalfEven(double(users.bytes()) / UserRecord::kLength + 1);
  if (!pc::fitsInt16(number))
    StopSync(m, t.RW_path + kUsersName + " already holds the most users an index can name.");
  const UserRecord user =
      NewTargetUser(source, t, PackDate(m.clock.dateText()), PackTime(m.clock.timeText()),
                    ReadSectionDefaults(m, t.RW_path + std::string(kSectionDefaultsFileName)));
  users.put(int64_t(number), user.Bytes());

  pc::RecordFile newUsers(m.dos, t.RW_path + kNewUsersIndexName, UserIndexEntry::kLength,
                          pc::Share::Shared);
  const double entry = pc::roundHalfEven(double(newUsers.bytes()) / UserIndexEntry::kLength + 1);
  newUsers.put(int64_t(entry), UserIndexEntry(user.UserName(), int16_t(number)).Bytes());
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
    StopSync(m, lockFile + " is still held after the lock wait (line 78) of " +
                    std::to_string(target.CfgLockWait) + " seconds.");
  HeldLock lock(m, lockFile);
  UpdateTarget(m, target, *caller);
  lock.release();
}
}  // namespace

void StopSync(pc::Machine& m, const std::string& reason) {
  OrderlyStop(m, reason + "  " + std::string(kProgram) + " terminated.");
}

}  // namespace korven::rostsync

int run_rostsync(pc::Machine& m, const std::vector<std::string>& args) {
  try {
    korven::rostsync::Sync(m, args);
  } catch (const pc::FileFault& f) {
    // The lock, if taken, was released on the way out.
    korven::rostsync::StopSync(m, f.message());
  }
  return 0;
}
