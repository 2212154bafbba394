// F2: marking a user deleted takes a confirming Alt-F2; the pack removes
// the user later. A user already marked is kept again at once.
#include <algorithm>
#include <string>

#include "lib/strings.h"
#include "membmgr/record_editor_files.h"
#include "membmgr/record_editor_parts.h"
#include "membmgr/record_screen.h"
#include "membmgr/record_screen_text.h"
#include "membmgr/section_bits.h"
#include "platform/keys.h"
#include "platform/machine.h"

namespace korven {

namespace {

// The ZAP? box; true when the answer is Alt-F2.
bool ConfirmDelete(EditorSession& e) {
  const std::string text = "Delete " + Trim(e.record.UserName()) + "?  Press Alt-F2 to confirm";
  const int w = int(text.size()) + 2;
  const int left = (80 - w) / 2;
  DrawBoxWindow(e.m, 12, left, 12, left + w - 1, 7, 4, e.s.ShadowStyle(), 15, "ZAP?");
  e.m.con.locate(12, left + 1);
  PrintAt(e.m, text, 12, left + 1, e.s.AlertAttr);
  const std::string key = e.m.con.readKeyChars();
  return key.size() == 2 && key[0] == '\0' && static_cast<uint8_t>(key[1]) == pc::scan::AltF2;
}

}  // namespace

void DeleteOrUndelete(EditorSession& e) {
  UserRecord& u = e.record;
  if (u.Expertise() < kExpertiseDeleted) {
    if (ConfirmDelete(e)) {
      u.SetExpertise(kExpertiseDeleted);
      u.SetAccessLevel(uint8_t(e.s.CfgNewUserAccess));
      std::string flags = u.OptionFlags();
      ClearBit(flags, kImmuneFlag);
      u.SetOptionFlags(flags);
      ++e.s.DeletedCount;
    }
    DrawEditScreen(e);
  } else {
    // The level and flag 15 stay as the deletion left them.
    u.SetExpertise(0);
    e.s.DeletedCount = std::max(0, e.s.DeletedCount - 1);
  }
  WriteEditorRecord(e);
}

}  // namespace korven
