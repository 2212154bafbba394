#pragma once
// The record editor's files: USERS and USERS.IND held open, shared, while
// it runs, and the current record read and written whole.
#include "membmgr/record_editor_state.h"

namespace korven {

void OpenEditorFiles(EditorSession& e);
void CloseEditorFiles(EditorSession& e);

// The number of records USERS holds now (a host node may have added some).
int UsersRecordCount(EditorSession& e);
// The record number a new record takes: the first whole slot after the
// file's last byte.
int NewRecordSlot(EditorSession& e);
// True when record r exists in USERS now.
bool HasEditorRecord(EditorSession& e);
// Record r of USERS; zero bytes for a record that USERS does not hold.
UserRecord ReadEditorRecord(EditorSession& e);
// The record buffer to record r of USERS, whole, at once.
void WriteEditorRecord(EditorSession& e);

}  // namespace korven
