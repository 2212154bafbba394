// Enter on the record number: a record by its number, or a new record after
// the last one USERS holds, set up as the host sets up a new caller.
#include <string>

#include "lib/dates.h"
#include "lib/keyboard_mouse_sound.h"
#include "membmgr/field_edit_parts.h"
#include "membmgr/popup_editor.h"
#include "membmgr/record_editor_files.h"
#include "membmgr/record_editor_parts.h"
#include "membmgr/record_screen_text.h"
#include "membmgr/section_bits.h"
#include "platform/machine.h"
#include "platform/numbers.h"

namespace korven {

namespace {

// Option flags of a new record: linefeeds, and what the configuration gives.
std::string NewUserFlags(const MembmgrState& s) {
  std::string flags(kOptionFlagBytes, '\0');
  SetBit(flags, 5);
  if (s.NewUserTimeFlag) SetBit(flags, 7);
  if (s.CfgNewUserBrowse) SetBit(flags, 8);
  if (s.CfgNewUserNoDownload) SetBit(flags, 9);
  if (s.CfgNewUserPrivate) SetBit(flags, 10);
  if (s.CfgNewUserChargeMsg) SetBit(flags, 11);
  return flags;
}

void AddRecord(EditorSession& e) {
  const MembmgrState& s = e.s;
  // After the last byte USERS holds now (a host node may have appended
  // records since the editor started), past a torn last record, never over it.
  e.r = NewRecordSlot(e);
  e.n = e.r;
  e.s.NeedsSort = true;
  e.record = UserRecord();
  WriteEditorRecord(e);
  e.record = ReadEditorRecord(e);

  UserRecord& u = e.record;
  u.SetAccessLevel(uint8_t(s.CfgNewUserAccess));
  std::string sections(kSectionMaskBytes, '\0');
  SetSectionRange(sections, 1, s.CfgNewUserAccess, true);
  u.SetAllowedSections(sections);
  u.SetSelectedSections(sections);
  u.SetUserName("");
  u.SetCity("");
  u.SetPassword("");
  const std::string today = PackDate(e.m.clock.dateText());
  u.SetFirstLogon(today);
  u.SetLastLogon(today);
  u.SetListNewDate(today);
  u.SetLastLogonTime(PackTime(e.m.clock.timeText()));
  u.SetColors(uint8_t(s.fg * 16 + s.bg));
  u.SetPromptChar(s.CfgPromptChar.empty() ? ' ' : s.CfgPromptChar[0]);
  u.SetLineLength(72);
  u.SetPageLength(22);
  u.SetSubscriptionEnd(std::string(3, '\0'));
  u.SetAllowableTime(uint8_t(s.NewUserMinutes));
  u.SetFormatVersion(kUserFormatVersion);
  u.SetOptionFlags(NewUserFlags(s));
  WriteEditorRecord(e);
}

}  // namespace

void ChooseRecord(EditorSession& e) {
  for (;;) {
    const std::string answer =
        FieldPrompt(e, "1-" + IntText(e.n) + ", Or New", PadTo(IntText(e.r), 5), 5);
    // Esc keeps the record, also one that lies past the count (found in
    // NEWUSERS.IND), which its own number would not give back.
    if (e.ExitKey == kEscKey || answer.empty()) return;
    const double v = TypedNumber(answer);
    int choice = 0;
    if (v > 0 && v < e.n + 1) choice = int(pc::roundHalfEven(v));
    if (answer.find('N') != std::string::npos) choice = e.n + 1;
    if (choice == 0) {
      Chirp(e.m);
      continue;
    }
    if (choice <= e.n)
      e.r = choice;
    else
      AddRecord(e);
    return;
  }
}

}  // namespace korven
