#include "usertools/user_sweep.h"

#include "membmgr/section_bits.h"
#include "platform/numbers.h"

namespace korven {

int64_t RewriteUsers(pc::RecordFile& users, int64_t count,
                     const std::function<bool(UserRecord&)>& change) {
  int64_t taken = 0;
  for (int64_t n = 1; n <= count; ++n) {
    const std::string before = users.get(n);
    UserRecord user(before);
    if (!change(user)) continue;
    ++taken;
    // An unchanged copy written back would undo what a node wrote into the
    // record since it was read.
    if (user.Bytes() != before) users.put(n, user.Bytes());
  }
  return taken;
}

void ChangeSections(UserRecord& user, int first, int last, bool set) {
  std::string allowed = user.AllowedSections(), selected = user.SelectedSections();
  for (int s = first; s <= last; ++s) {
    if (set) {
      SetBit(allowed, s);
      SetBit(selected, s);
    } else {
      ClearBit(allowed, s);
      ClearBit(selected, s);
    }
  }
  user.SetAllowedSections(allowed);
  user.SetSelectedSections(selected);
}

bool HoldsFormat512(pc::RecordFile& users) {
  return UserRecord(users.get(1)).FormatVersion() == kUserFormatVersion;
}

std::optional<int> LevelFromReply(double reply) {
  const double level = pc::roundHalfEven(reply);
  if (level >= kFirstSection && level <= kLastSection) return int(level);
  return std::nullopt;
}

}  // namespace korven
