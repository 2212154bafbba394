#pragma once
// The record editor's full-screen form: drawing it, painting a record onto
// it, the highlight of the current field with the tip box of a bit cell, the
// help window and the two pop-up lists.
#include "membmgr/record_editor_state.h"

namespace korven {

// Clears the screen and draws the title bar and the framed form, labels
// and bank ruler included.
void DrawEditScreen(EditorSession& e);
// Rows 13-15: the section numbers of the current bank.
void DrawBankRuler(EditorSession& e);
// Paints e.record (record number e.r) onto the form.
void PaintRecord(EditorSession& e);
// Reads record r of USERS into the buffer and paints it; then takes
// RecordSave and marks the current field.
void ShowRecord(EditorSession& e);

// The current field's cells in MarkAttr, then the tip box of a bit cell.
void MarkField(EditorSession& e);
// The current field's cells in their normal colour; clears OnBitRow.
void UnmarkField(EditorSession& e);
// The name of the flag or section under the cursor, in a box below it.
void ShowBitTip(EditorSession& e);
// The key help, until a key is pressed; the screen is put back after it.
void ShowHelp(EditorSession& e);

// The list texts of the expertise and protocol pop-ups, hot letters bright.
void DrawExpertiseList(EditorSession& e);
void DrawProtocolList(EditorSession& e);

}  // namespace korven
