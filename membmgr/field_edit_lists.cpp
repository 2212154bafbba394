// The two list pop-ups of row 8: the expertise, whose Deleted entry marks
// the user for the pack, and the transfer protocol.
#include <algorithm>
#include <optional>
#include <string>

#include "lib/keyboard_mouse_sound.h"
#include "lib/screen.h"
#include "lib/strings.h"
#include "lib/window.h"
#include "membmgr/field_edit_parts.h"
#include "membmgr/record_screen.h"
#include "membmgr/user_names.h"
#include "platform/machine.h"

namespace korven {

namespace {

// The same values are the letters H, P, G and O, so a list that accepts H or G as a choice must
// look at the key's length too.
constexpr int kUpKey = 72, kDownKey = 80, kHomeKey = 71, kEndKey = 79;
constexpr int kDeletedChoice = 5;

// A list window that opens with the growing animation.
void ListWindow(EditorSession& e, int top, int left, int bottom, int right, std::string title) {
  int style = 4, explode = -1, shadow = e.s.ShadowStyle();
  DrawWindow(e.m, top, left, bottom, right, style, e.s.fg, e.s.bg, explode, shadow, e.s.fg + 8,
             title, 0, -1);
}

// The bar over a list row, until the next key; the key upper-cased.
std::string KeyOverBar(EditorSession& e, int row, int left, int right) {
  // The bar stays on the screen after the key; both callers redraw the list at once to wipe it
  // before painting the next one.
  PaintAttr(e.m, row, left, row, right, e.s.MarkAttr, 0, -1);
  return Upper(e.m.con.readKeyChars());
}

// 1-5 for Beginner..Deleted; nothing for Esc.
std::optional<int> ChooseExpertise(EditorSession& e) {
  ListWindow(e, 10, 35, 14, 46, "Expertese");
  DrawExpertiseList(e);
  const int expertise = e.record.Expertise();
  // Levels 0-4 lie on rows 10-14, so 2 starts on row 12; a higher stored value starts on the last
  // row.
  int bar = expertise > 4 ? 14 : expertise + 10;
  for (;;) {
    const std::string key = KeyOverBar(e, bar, 35, 46);
    DrawExpertiseList(e);
    // The test must come first, since back() needs at least one character.
    if (key.empty()) continue;
    const unsigned char k = static_cast<unsigned char>(key.back());
    if (k == kEnterKey) return bar - 9;
    if (k == kEscKey) return std::nullopt;
    if (k == kUpKey) bar = bar == 10 ? 14 : bar - 1;
    if (k == kDownKey) bar = bar == 14 ? 10 : bar + 1;
    // A letter chooses at once, without Enter: E is at index 2 and gives 3. Neither arrow code is
    // in the string, so a move goes round again.
    const std::size_t hot = std::string_view("BNETD").find(char(k));
    if (hot != std::string_view::npos) return int(hot) + 1;
  }
}

}  // namespace

void EditExpertise(EditorSession& e) {
  const std::optional<int> choice = ChooseExpertise(e);
  if (!choice) return;
  UserRecord& u = e.record;
  const int before = u.AccessLevel(), was = u.Expertise();
  const int newUser = e.s.CfgNewUserAccess;
  int expertise = *choice - 1;
  int access = before;
  if (*choice == kDeletedChoice) {
    ++e.s.DeletedCount;
    // With 10 for new users, level 50 drops to 10, 5 stays and 0 rises to 10. JudgeUser keeps
    // levels 0 and 255 whatever the expertise, so a marked user left at either would survive the
    // pack.
    if (newUser < before || before == 0) access = newUser;
    expertise = kExpertiseDeleted;
  }
  u.SetExpertise(uint8_t(expertise));
  // A user marked in an earlier run can be unmarked while this run's count is still 0, hence the
  // floor.
  if (expertise != was && was == kExpertiseDeleted) e.s.DeletedCount = std::max(0, e.s.DeletedCount - 1);
  if (access != before) {
    u.SetAccessLevel(uint8_t(access));
    // The sections between the two levels follow the level.
    std::string allowed = u.AllowedSections(), selected = u.SelectedSections();
    const bool raise = before < access;
    // From 50 to 10 this clears 11-50; from 0 to 10 it sets 1-10. Sections outside the range keep
    // their bits.
    const int first = (raise ? before : access) + 1, last = raise ? access : before;
    SetSectionRange(allowed, first, last, raise);
    SetSectionRange(selected, first, last, raise);
    u.SetAllowedSections(allowed);
    u.SetSelectedSections(selected);
  }
}

void EditProtocol(EditorSession& e) {
  ListWindow(e, 11, 35, 22, 48, "Protocol");
  DrawProtocolList(e);
  UserRecord& u = e.record;
  const std::size_t stored = ProtocolLetters.find(u.Protocol());
  // An unknown letter puts the bar on the top border: no row is highlighted.
  int bar = 10 + (stored == std::string_view::npos ? 0 : int(stored) + 1);
  for (;;) {
    const std::string key = KeyOverBar(e, bar, 35, 48);
    DrawProtocolList(e);
    if (key.empty()) continue;
    const bool typed = key.size() == 1;
    const unsigned char k = static_cast<unsigned char>(key.back());
    std::optional<char> candidate;
    switch (k) {
      case kEnterKey:
        // The top border has no letter, so Enter there leaves candidate empty and ends in the
        // chirp.
        if (bar > 10) candidate = ProtocolLetters[std::size_t(bar - 11)];
        break;
      // Esc offers the stored letter again, which changes nothing; an unknown one fails the test
      // below and the list stays open.
      case kEscKey: candidate = u.Protocol(); break;
      case kUpKey:
        if (typed) candidate = 'H';
        else bar = bar <= 11 ? 22 : bar - 1;
        break;
      case kDownKey: bar = bar >= 22 ? 11 : bar + 1; break;
      case kHomeKey:
        if (typed) candidate = 'G';
        else bar = 11;
        break;
      case kEndKey: bar = 22; break;
      default: candidate = char(k); break;
    }
    const bool moved = !candidate && k != kEnterKey;
    if (moved) continue;
    if (candidate && *candidate != '\0' && ProtocolLetters.find(*candidate) != std::string_view::npos) {
      u.SetProtocol(*candidate);
      return;
    }
    Chirp(e.m);
  }
}

}  // namespace korven
