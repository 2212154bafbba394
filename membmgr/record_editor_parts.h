#pragma once
// The record editor's keys that do more than move: find, delete, and the
// choice of a record by number or a new one.
#include "membmgr/record_editor_state.h"

namespace korven {

// F3: the command line's name the first time, else a name asked for; then
// the search from the current record. F4: the search from the next one.
void FindUser(EditorSession& e);
void ContinueFind(EditorSession& e);

// F2: a user asked about and marked deleted, or a deleted one kept again.
void DeleteOrUndelete(EditorSession& e);

// Enter on the record number: another record, or "N" for a new one.
void ChooseRecord(EditorSession& e);

}  // namespace korven
