// The record editor: one user record at a time on the full-screen form,
// driven by keys until Esc or F10. Every change goes to USERS at once.
#include <string>

#include "lib/keyboard_mouse_sound.h"
#include "membmgr/field_edit.h"
#include "membmgr/membmgr_state.h"
#include "membmgr/record_editor_files.h"
#include "membmgr/record_editor_parts.h"
#include "membmgr/record_screen.h"
#include "platform/machine.h"

namespace korven {

namespace {

// Key codes: an ordinary key's character, an extended key's scan code. The
// two share one set of numbers, so "D" leaves like F10 and Alt-X is "-".
enum KeyCode : int {
  kTab = 9,
  kEnter = 13,
  kShiftTab = 15,
  kEsc = 27,
  kPlus = 43,
  kMinus = 45,
  kF1 = 59,
  kF2 = 60,
  kF3 = 61,
  kF4 = 62,
  kF10 = 68,
  kHome = 71,
  kUp = 72,
  kPgUp = 73,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kPgDn = 81,
  kCtrlEnd = 117,
  kCtrlPgDn = 118,
  kCtrlHome = 119,
  kCtrlPgUp = 132,
};

int CodeOf(const std::string& key) {
  if (key.size() >= 2 && key[0] == '\0') return static_cast<unsigned char>(key[1]);
  return static_cast<unsigned char>(key[0]);
}

using Move = void (*)(FieldCursor&, int bank);

void MoveField(EditorSession& e, Move move) {
  UnmarkField(e);
  move(e.cursor, e.Bank);
  MarkField(e);
  e.cursor.OnBitRow = IsBitRow(e.cursor.FieldRow) ? -1 : 0;
}

void GoTo(EditorSession& e, int record) {
  // An empty USERS has no record to go to; the form stays on record 1.
  e.r = e.n == 0 ? 1 : record;
  ShowRecord(e);
}

void ChangeBank(EditorSession& e, int step) {
  e.Bank = (e.Bank - 1 + step + kBanks) % kBanks + 1;
  KeepInBank(e.cursor, e.Bank);
  DrawBankRuler(e);
  ShowRecord(e);
}

void EnterOnField(EditorSession& e) {
  SaveScreen(e.m, e.PopupSave, 0, -1);
  if (e.cursor.FieldRow == kRecordNumberRow) {
    ChooseRecord(e);
  } else if (HasEditorRecord(e)) {
    EditField(e);
    WriteEditorRecord(e);
  } else {
    // Nothing to edit where USERS holds no record: writing one would make
    // a record without the version word.
    Chirp(e.m);
  }
  RestoreScreen(e.m, e.PopupSave, 0, -1);
  ShowRecord(e);
}

// Acts on one key; false when the key leaves the editor.
bool HandleKey(EditorSession& e) {
  const std::string key = e.m.con.readKeyChars();
  // The highlight and any tip box go before the key acts.
  RestoreScreen(e.m, e.RecordSave, 0, -1);
  if (key.empty()) return true;
  switch (CodeOf(key)) {
    case kEnter: EnterOnField(e); break;
    case kEsc:
    case kF10: return false;
    case kPlus: ChangeBank(e, +1); break;
    case kMinus: ChangeBank(e, -1); break;
    case kF1:
      ShowHelp(e);
      ShowRecord(e);
      break;
    case kF2:
      if (HasEditorRecord(e)) {
        DeleteOrUndelete(e);
      } else {
        Chirp(e.m);
      }
      ShowRecord(e);
      break;
    case kF3:
      FindUser(e);
      ShowRecord(e);
      break;
    case kF4:
      ContinueFind(e);
      ShowRecord(e);
      break;
    case kCtrlHome: GoTo(e, 1); break;
    case kCtrlEnd: GoTo(e, e.n); break;
    case kPgUp:
    case kCtrlPgUp: GoTo(e, e.r - 1 < 1 ? e.n : e.r - 1); break;
    case kPgDn:
    case kCtrlPgDn: GoTo(e, e.r + 1 > e.n ? 1 : e.r + 1); break;
    case kHome: MoveField(e, [](FieldCursor& c, int) { MoveHome(c); }); break;
    case kEnd: MoveField(e, [](FieldCursor& c, int) { MoveEnd(c); }); break;
    case kUp: MoveField(e, MoveUp); break;
    case kDown: MoveField(e, MoveDown); break;
    case kLeft:
    case kShiftTab: MoveField(e, MoveLeft); break;
    case kRight:
    case kTab: MoveField(e, MoveRight); break;
    default: Chirp(e.m); break;
  }
  return true;
}

}  // namespace

void RunRecordEditor(pc::Machine& m, MembmgrState& s) {
  EditorSession e(m, s);
  OpenEditorFiles(e);
  e.n = UsersRecordCount(e);
  e.commandNameUsed = s.SearchName.empty();
  s.NeedsSort = false;
  s.DeletedCount = 0;
  DrawEditScreen(e);
  // A name on the command line starts the editor with its find.
  if (!s.SearchName.empty()) FindUser(e);
  ShowRecord(e);
  while (HandleKey(e)) {
  }
  CloseEditorFiles(e);
}

}  // namespace korven
