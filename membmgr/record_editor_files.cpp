/*
 * Opens USERS and USERS.IND into the session and moves one whole record between e.record and slot
 * e.r. OpenEditorFiles must run before the other calls, because both pointers are null until then
 * and again after CloseEditorFiles. The count comes from the file on each call, not from e.n.
 */
#include "membmgr/record_editor_files.h"

#include "platform/machine.h"

namespace korven {

void OpenEditorFiles(EditorSession& e) {
  e.users = std::make_unique<pc::RecordFile>(e.m.dos, e.s.UsersFile(), kUserRecordLength,
                                             pc::Share::Shared);
  e.index = std::make_unique<pc::RecordFile>(e.m.dos, e.s.UsersIndexFile(), kUserIndexLength,
                                             pc::Share::Shared);
}

void CloseEditorFiles(EditorSession& e) {
  e.users.reset();
  e.index.reset();
}

int UsersRecordCount(EditorSession& e) { return int(e.users->count()); }

int NewRecordSlot(EditorSession& e) { return int(e.users->appendSlot()); }

bool HasEditorRecord(EditorSession& e) { return e.r >= 1 && e.r <= UsersRecordCount(e); }

UserRecord ReadEditorRecord(EditorSession& e) {
  if (e.r < 1) return UserRecord();
  return UserRecord(e.users->get(e.r));
}

void WriteEditorRecord(EditorSession& e) {
  // e.r is not checked here: EnterOnField and HandleKey ask HasEditorRecord first, and AddRecord
  // sets e.r from NewRecordSlot.
  e.users->put(e.r, e.record.Bytes());
}

}  // namespace korven
