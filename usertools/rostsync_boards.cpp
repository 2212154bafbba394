// The two boards' settings: the source board's caller on line and the
// target board's configuration.
#include "lib/config_reader.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "usertools/rostsync.h"
#include "usertools/sys_info_record.h"

namespace korven::rostsync {

namespace {
// Reads what the run needs from each board before anything is written. On the source side the path
// goes from the configuration to USERS, then through the system file's record number to the
// caller's record. On the target side the configuration's lines are copied into one struct, which
// the later steps work from.
constexpr int kTextFg = 14, kTextBg = 15, kDataDir = 28, kNewUserAccess = 35, kNodeNumber = 69,
              kLockWait = 78, kPromptChar = 90, kLockDir = 120;
constexpr int kSourceLines = 28;
constexpr std::string_view kConfigName = "KORVEN.CFG";
constexpr std::string_view kUsersName = "USERS";
}  // namespace

std::optional<UserRecord> ReadSourceCaller(pc::Machine& m, const std::string& sourceDir) {
  const std::string stopName(kStopName);
  std::string usersFile;
  ReadConfig(m, sourceDir + std::string(kConfigName), std::string(kProgram), pc::Share::Shared,
             FixedCount(kSourceLines), [&](int number, Config& cfg) {
               if (number != kDataDir) return;
               usersFile = cfg.Prefix(kDataDir) + std::string(kUsersName);
               RequireFile(m, usersFile, stopName);
             });

  const std::string sysFile = sourceDir + std::string(kSysInfoFileName);
  const auto sysInfo =
      pc::RecordFile::openRead(m.dos, sysFile, SysInfoRecord::kLength, pc::Share::Shared);
  // Zero padding would read as a caller's record number.
  if (sysInfo->bytes() < sysInfo->recordLength())
    StopSync(m, sysFile + " is shorter than its " + std::to_string(SysInfoRecord::kLength) +
                    "-byte system record.");
  const SysInfoRecord sys(sysInfo->get(1));
  // Comes before the test for caller 0, so a missing USERS stops the run even with nobody on line.
  RequireFile(m, usersFile, stopName);
  const int caller = sys.CallerRecNo();
  // Only 0 means nobody; a negative number goes on to the range test below and stops the run.
  if (caller == 0) return std::nullopt;
  // The division drops a partial record: with 512-byte records, 1300 bytes hold 2, so caller 3 is
  // refused.
  const auto users =
      pc::RecordFile::openRead(m.dos, usersFile, UserRecord::kLength, pc::Share::Shared);
  // Only a whole record is a caller to copy.
  if (caller < 1 || caller > users->bytes() / users->recordLength())
    StopSync(m, sysFile + " names caller record " + std::to_string(caller) + ", which " +
                    usersFile + " doesn't have.");
  return UserRecord(users->get(caller));
}

TargetSettings ReadTargetSettings(pc::Machine& m, const std::string& targetDir) {
  const Config cfg =
      RunStartup(m, StartupRowFor(kProgram), {}, targetDir + std::string(kConfigName));
  TargetSettings t;
  // The numbers are stored without a range test. NewUserSettingsFault makes it only when a user is
  // about to be added, so copying flags to a known user doesn't depend on it.
  t.CfgTextFg = cfg.Integer(kTextFg);
  t.CfgTextBg = cfg.Integer(kTextBg);
  t.RW_path = cfg.Prefix(kDataDir);
  t.CfgNewUserAccess = cfg.Integer(kNewUserAccess);
  t.CfgNodeNumber = cfg.Integer(kNodeNumber);
  t.CfgLockWait = cfg.Integer(kLockWait);
  t.CfgPromptChar = cfg.FirstChar(kPromptChar);
  if (t.CfgNodeNumber != 0) t.CfgLockDir = cfg.Prefix(kLockDir);
  return t;
}

}  // namespace korven::rostsync
