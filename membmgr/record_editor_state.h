#pragma once
// What the record editor holds while it runs: the field cursor and bank,
// the record on the screen and where it comes from, the two screen copies,
// the find text and the open files.
#include <memory>
#include <string>

#include "lib/screen.h"
#include "membmgr/membmgr_state.h"
#include "membmgr/record_screen_fields.h"
#include "membmgr/user_record.h"
#include "platform/files.h"

namespace pc {
class Machine;
}

namespace korven {

// The keys that end a pop-up edit and close a list.
inline constexpr int kEnterKey = 13, kEscKey = 27;

struct EditorSession {
  EditorSession(pc::Machine& machine, MembmgrState& state) : m(machine), s(state) {}

  pc::Machine& m;
  MembmgrState& s;

  FieldCursor cursor;
  int Bank = 1;  // rows 17 and 18 show sections (Bank - 1) * 64 + 1 .. Bank * 64

  int r = 1;     // the record on the screen
  int n = 0;     // the record count of USERS, renewed when a record is added
  UserRecord record;

  // The form with the record painted and nothing marked; and the screen
  // under a pop-up.
  ScreenBuffer RecordSave{};
  ScreenBuffer PopupSave{};

  // kEnterKey or kEscKey: how the last pop-up edit ended; Untouched when it
  // ended with Enter on the text it started with.
  int ExitKey = 0;
  bool Untouched = false;

  std::string searchText;        // the last find text
  bool commandNameUsed = false;  // the command line's name serves the first find only

  std::unique_ptr<pc::RecordFile> users;  // USERS, shared, 512-byte records
  std::unique_ptr<pc::RecordFile> index;  // USERS.IND, shared, 33-byte records
};

}  // namespace korven
