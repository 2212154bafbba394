#pragma once
// ROSTSYNC, the caller copy between boards: the caller on line at the source
// board is carried over to the target board's user database. A caller the
// target already knows gets the source's option flags; anyone else becomes
// a new user of the target. The steps live in rostsync_*.cpp; run_rostsync
// (rostsync.cpp) calls them in order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/standard_stop.h"
#include "membmgr/user_record.h"
#include "platform/machine.h"
#include "usertools/section_defaults.h"

namespace korven::rostsync {

inline constexpr std::string_view kProgram = "ROSTSYNC";
// The name that the missing-file stops give, as the operators know it.
inline constexpr std::string_view kStopName = "ROSTRSYNC";

// The two board directories of the command tail, each ending in a
// backslash; or, when one is missing, the message that says so.
struct BoardDirs {
  std::string source = {}, target = {};
  std::string message = {};
};
BoardDirs SplitCommandTail(const std::string& tail);

// What the run keeps of the target's KORVEN.CFG.
struct TargetSettings {
  int CfgTextFg = 0;          // line 14, as read
  int CfgTextBg = 0;          // line 15
  std::string RW_path;        // line 28
  int CfgNewUserAccess = 0;   // line 35
  int CfgNodeNumber = 0;      // line 69; 0 = single node, nothing is locked
  int CfgLockWait = 0;        // line 78, seconds
  char CfgPromptChar = ' ';   // line 90
  std::string CfgLockDir;     // line 120, only on a multinode board
};

// The caller's record at the source board, or nothing when nobody is on
// line. A TAVRIN.SYS too short for its record, or one that names no whole
// record of the source USERS, stops the run.
std::optional<UserRecord> ReadSourceCaller(pc::Machine& m, const std::string& sourceDir);

// The target configuration, its colours set as line 15 is read.
TargetSettings ReadTargetSettings(pc::Machine& m, const std::string& targetDir);

// A name index entry whose name is the key, byte for byte.
struct IndexMatch {
  std::string file;      // the index it came from
  int16_t recordNumber;  // as the entry gives it
};
// Bisection of the sorted USERS.IND (the entries in unsigned byte order of
// their names); a missing or empty index is not searched. An index that is
// there but cannot be read throws FileFault; one whose length is no whole
// number of entries stops the run.
std::optional<IndexMatch> BisectUserIndex(pc::Machine& m, const std::string& indexFile,
                                          const std::string& key);
// The first entry of the unsorted NEWUSERS.IND that matches; missing,
// unreadable and partial as above.
std::optional<IndexMatch> ScanNewUsersIndex(pc::Machine& m, const std::string& indexFile,
                                            const std::string& key);

// The record of a caller new to the target: the source record with the
// counters, dates and access settings of a new user. today and now are the
// packed date and time. Without defaults both masks hold sections 1 to the
// new user access level. The settings must hold an access level and colours
// that fit a byte (NewUserSettingsFault says which does not).
UserRecord NewTargetUser(const UserRecord& source, const TargetSettings& target,
                         const std::string& today, const std::string& now,
                         const std::optional<SectionDefaults>& defaults);
// Why the settings cannot make a new user; empty when they can.
std::string NewUserSettingsFault(const TargetSettings& target);

// Ends the run with the orderly stop's beep and message.
[[noreturn]] void StopSync(pc::Machine& m, const std::string& reason, int exitCode = 0);

}  // namespace korven::rostsync

int run_rostsync(pc::Machine& m, const std::vector<std::string>& args);
