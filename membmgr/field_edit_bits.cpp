// Enter on a bit cell inverts it: an option flag, or a section of the bank
// shown, allowed (which selects or deselects it with it) or selected.
#include <string>

#include "membmgr/field_edit_parts.h"
#include "membmgr/section_bits.h"

namespace korven {

namespace {

constexpr int kUsesGraphics = 2, kUsesAnsi = 3;

}  // namespace

void SetSectionRange(std::string& mask, int first, int last, bool on) {
  for (int n = first; n <= last; ++n) on ? SetBit(mask, n) : ClearBit(mask, n);
}

void ToggleBitCell(EditorSession& e) {
  UserRecord& u = e.record;
  const int k = e.cursor.FieldCol - 15;
  if (e.cursor.FieldRow == kFlagRow) {
    std::string flags = u.OptionFlags();
    ToggleBit(flags, k);
    // ANSI goes only with graphics: graphics off takes ANSI with it.
    if (TestBit(flags, kUsesAnsi) && !TestBit(flags, kUsesGraphics)) ToggleBit(flags, kUsesAnsi);
    u.SetOptionFlags(flags);
    return;
  }
  const int section = (e.Bank - 1) * kBankSize + k;
  std::string allowed = u.AllowedSections();
  std::string selected = u.SelectedSections();
  if (e.cursor.FieldRow == kAllowedRow) {
    ToggleBit(allowed, section);
    TestBit(allowed, section) ? SetBit(selected, section) : ClearBit(selected, section);
  } else {
    ToggleBit(selected, section);
  }
  u.SetAllowedSections(allowed);
  u.SetSelectedSections(selected);
}

}  // namespace korven
