// The access-level edit: a new level brings the section mask that
// SECTIONS.ACC configures for it, after a warning when that turns sections
// off; "D" marks the user deleted instead.
#include <string>

#include "lib/file_services.h"
#include "lib/screen.h"
#include "lib/strings.h"
#include "membmgr/field_edit_parts.h"
#include "membmgr/popup_editor.h"
#include "membmgr/record_screen_text.h"
#include "membmgr/section_bits.h"
#include "membmgr/user_index.h"
#include "platform/machine.h"

namespace korven {

namespace {

// The mask of a level; all zero when SECTIONS.ACC does not configure it.
SectionAccessRecord LevelMask(EditorSession& e, int level) {
  const auto file = pc::RecordFile::openRead(e.m.dos, e.s.SectionAccessFile(),
                                             int(SectionAccessRecord::kLength), pc::Share::Shared);
  return SectionAccessRecord(file->get(level));
}

// The first section the user is allowed that the mask lacks; 0 for none.
int FirstSectionTurnedOff(const std::string& allowed, const std::string& mask) {
  for (int n = 1; n <= kSectionCount; ++n)
    if (TestBit(allowed, n) && !TestBit(mask, n)) return n;
  return 0;
}

// The warning before a level turns sections off; true for Y.
bool ConfirmNarrowing(EditorSession& e, int level) {
  const int attr = ColorAttr(7, 4);
  DrawBoxWindow(e.m, 8, 19, 13, 59, 7, 4, e.s.ShadowStyle(), 15, "Warning!");
  PrintAt(e.m, "Changing this user's access to " + IntText(level) + " will", 9, 20, attr);
  PrintAt(e.m, "turn one or more currently allowed", 10, 20, attr);
  PrintAt(e.m, "sections off.  Hit Y to confirm or any", 11, 20, attr);
  PrintAt(e.m, "other key to return unchanged.", 12, 20, attr);
  const std::string key = e.m.con.readKeyChars();
  return key == "Y" || key == "y";
}

}  // namespace

void EditAccessLevel(EditorSession& e) {
  UserRecord& u = e.record;
  const std::string text = FieldPrompt(
      e, "0=Locked Out, 1-254=Regular, 255=SysOp, D=Delete User", IntText(u.AccessLevel()), 3);
  // Enter on the level as shown keeps the record as it is.
  if (e.ExitKey == kEscKey || e.Untouched || Trim(text).empty()) return;
  const double v = TypedWhole(text);
  // Out of range changes nothing, without a sound or a second try.
  if (!(v >= 0 && v <= 255)) return;
  if (text.find('D') != std::string::npos) {
    u.SetExpertise(kExpertiseDeleted);
    ++e.s.DeletedCount;
    u.SetAccessLevel(uint8_t(e.s.CfgNewUserAccess));
    return;
  }
  const int level = int(v);
  bool confirmed = true;
  if (level != 0 && FileThere(e.m, e.s.SectionAccessFile())) {
    const SectionAccessRecord access = LevelMask(e, level);
    if (access.IsConfigured()) {
      const std::string mask = access.Mask();
      if (FirstSectionTurnedOff(u.AllowedSections(), mask) != 0) confirmed = ConfirmNarrowing(e, level);
      if (confirmed) {
        u.SetAllowedSections(mask);
        // Selections above the new level are the user's own; below it they
        // follow the mask.
        std::string selected = u.SelectedSections();
        for (int n = 1; n <= level; ++n)
          if (!TestBit(mask, n)) ClearBit(selected, n);
        u.SetSelectedSections(selected);
      }
    }
  }
  if (confirmed) u.SetAccessLevel(uint8_t(level));
}

}  // namespace korven
