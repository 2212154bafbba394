// The record of a caller who is new to the target board.
#include "membmgr/section_bits.h"
#include "usertools/rostsync.h"

namespace korven::rostsync {

namespace {
constexpr int kByteMax = 255;

bool FitsByte(int v) { return v >= 0 && v <= kByteMax; }
int ColorsOf(const TargetSettings& t) { return t.CfgTextFg * 16 + t.CfgTextBg; }

// Sections 1 to level set, all others clear.
std::string SectionsUpTo(int level) {
  std::string mask(kSectionMaskBytes, '\0');
  for (int n = 1; n <= level; ++n) SetBit(mask, n);
  return mask;
}
}  // namespace

std::string NewUserSettingsFault(const TargetSettings& t) {
  if (!FitsByte(t.CfgNewUserAccess))
    return "The new user access level " + std::to_string(t.CfgNewUserAccess) +
           " (line 35) is not from 0 to 255.";
  if (!FitsByte(ColorsOf(t)))
    return "The colours of lines 14 and 15 (" + std::to_string(t.CfgTextFg) + " on " +
           std::to_string(t.CfgTextBg) + ") give " + std::to_string(ColorsOf(t)) +
           ", which a user record cannot hold.";
  return {};
}

UserRecord NewTargetUser(const UserRecord& source, const TargetSettings& t,
                         const std::string& today, const std::string& now,
                         const std::optional<SectionDefaults>& defaults) {
  // Everything not set here (name, password, city, preferences, flags,
  // comments, the host's own bytes) comes over as the source has it.
  UserRecord user = source;
  user.SetFirstLogon(today);
  user.SetLastLogon(today);
  user.SetLastLogonTime(now);
  user.SetHMP(0);
  user.SetColors(uint8_t(ColorsOf(t)));
  user.SetListNewDate(today);
  user.SetPromptChar(t.CfgPromptChar);
  user.SetLogons(0);
  user.SetUploadCount(0);
  user.SetDownloadCount(0);
  user.SetMessagesLeft(0);
  user.SetUploadKBytes(0);
  user.SetUploadHours(0);
  user.SetDownloadKBytes(0);
  user.SetDownloadHours(0);
  user.SetAccessLevel(uint8_t(t.CfgNewUserAccess));
  if (defaults) {
    user.SetAllowedSections(defaults->AllowedSections());
    user.SetSelectedSections(defaults->SelectedSections());
  } else {
    const std::string mask = SectionsUpTo(t.CfgNewUserAccess);
    user.SetAllowedSections(mask);
    user.SetSelectedSections(mask);
  }
  return user;
}

}  // namespace korven::rostsync
