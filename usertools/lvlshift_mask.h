#pragma once
// The allowed-sections mask that SECTIONS.ACC (in the current directory)
// holds for an access level, and what a move to that level does to a user's
// masks. A record of zero bytes, or one past the end of the file, is a level
// that was never configured.
#include <string>

#include "membmgr/user_record.h"
#include "platform/machine.h"

namespace korven {

struct LevelMask {
  enum class State { NoFile, NotConfigured, Valid };
  State state = State::NoFile;
  std::string bits;  // the 32 bytes of the level's record when Valid
};

// Opens SECTIONS.ACC shared, reads the level's record and closes it again.
LevelMask ReadLevelMask(pc::Machine& m, int level);

// The line that tells the operator what was found for level.
std::string LevelMaskReport(const LevelMask& mask, int level);

// AllowedSections becomes the mask; every selected section the mask does not
// allow is cleared, and with selectAll every one it allows is selected.
void ImposeLevelMask(UserRecord& user, const std::string& mask, bool selectAll);

}  // namespace korven
