#pragma once
// The pieces of the pack that are judged apart from its screens: which users
// a pack keeps, how long since they called, and the drive a path is on.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "membmgr/membmgr_state.h"
#include "membmgr/user_record.h"

namespace pc {
class DosFile;
class Machine;
}

namespace korven {


struct PurgeVerdict {
  bool keep = false;
  bool countsInLapse = false;  // a kept user whose lapse enters the average
};

// Kept: called within purgeDays and not marked deleted, or locked out
// (level 0), or a SysOp (255), or immune. Every kept user counts in the
// average lapse but an immune one at level 0 or 255.
PurgeVerdict JudgeUser(const UserRecord& user, int lapseDays, int purgeDays);

// Days between today (a day number) and the user's LastLogon, either way.
int LapseDays(int today, const UserRecord& user);

// LapseDays for the users of a pass, most of whom share their LastLogon
// with many others: each date's day number is worked out once.
class LapseDaysSince {
 public:
  explicit LapseDaysSince(int today);
  int operator()(const UserRecord& user);

 private:
  static constexpr std::size_t kSlots = 4096;
  int today_;
  std::array<uint32_t, kSlots> dates_{};  // the packed date + 1 (0: empty)
  std::array<int16_t, kSlots> days_{};
};

// The drive of a path for DiskFree: 1 for A: and on, 0 (the current drive)
// for a path that does not begin with a letter and a colon.
int DriveOfPath(const std::string& path);

// The pass of the pack: the kept users of the backup bak written into out
// (the held USERS.SRT, emptied first), which then takes USERS's place, with
// USERS.IND beside it; NEWUSERS.IND deleted; then the purged users logged to
// USERS.GON and the count kept to USERGRAF.DAT.
void RunPackPass(pc::Machine& m, MembmgrState& s, const std::string& bak,
                 std::unique_ptr<pc::DosFile> out);

}  // namespace korven
