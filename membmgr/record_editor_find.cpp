// The find by partial name: USERS.IND from a position, then the users the
// host added since the last sort in NEWUSERS.IND.
#include <memory>
#include <string>

#include "lib/file_services.h"
#include "lib/keyboard_mouse_sound.h"
#include "membmgr/popup_editor.h"
#include "membmgr/record_editor_files.h"
#include "membmgr/record_editor_parts.h"
#include "membmgr/user_index.h"
#include "platform/machine.h"

namespace korven {

namespace {

// An entry names a record to show: the name holds the text and the record
// is one USERS holds (a stale index may point anywhere).
bool Matches(EditorSession& e, const UserIndexEntry& entry, int& record) {
  if (entry.IndexName().find(e.searchText) == std::string::npos) return false;
  record = entry.RecordNumber();
  return record >= 1 && record <= UsersRecordCount(e);
}

bool SearchNewUsers(EditorSession& e, int& record) {
  const std::string name = e.s.NewUsersIndexFile();
  if (!FileThere(e.m, name)) return false;
  const auto file = pc::RecordFile::openRead(e.m.dos, name, kUserIndexLength, pc::Share::Shared);
  const int64_t count = file->count();
  for (int64_t i = 1; i <= count; ++i)
    if (Matches(e, UserIndexEntry(file->get(i)), record)) return true;
  return false;
}

void SearchFrom(EditorSession& e, int position) {
  int record = 0;
  const int64_t entries = e.index->count();
  for (int64_t i = position; i <= e.n && i <= entries; ++i) {
    if (Matches(e, UserIndexEntry(e.index->get(i)), record)) {
      e.r = record;
      return;
    }
  }
  if (SearchNewUsers(e, record)) {
    e.r = record;
    return;
  }
  Chirp(e.m);
  e.r = 1;
}

}  // namespace

void FindUser(EditorSession& e) {
  SaveScreen(e.m, e.PopupSave, 0, -1);
  if (!e.commandNameUsed) {
    e.searchText = e.s.SearchName;
    e.commandNameUsed = true;
  } else {
    e.searchText = FieldPrompt(e, "FIND:  Enter Partial Name to Find.  F4 to Continue", "", 31);
  }
  if (!e.searchText.empty()) SearchFrom(e, e.r);
  RestoreScreen(e.m, e.PopupSave, 0, -1);
}

void ContinueFind(EditorSession& e) {
  if (!e.searchText.empty()) SearchFrom(e, e.r + 1);
}

}  // namespace korven
