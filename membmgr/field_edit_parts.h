#pragma once
// The field edits that are more than one pop-up, each in its own file.
#include <string>

#include "membmgr/record_editor_state.h"

namespace korven {

// Row 3, column 15: a level 0-255 with the masks of SECTIONS.ACC, or D.
void EditAccessLevel(EditorSession& e);
// Row 8: the expertise list (column 13) and the protocol list (column 35).
void EditExpertise(EditorSession& e);
void EditProtocol(EditorSession& e);
// Rows 16-18: the flag or section bit under the cursor inverted.
void ToggleBitCell(EditorSession& e);

// Sections first..last of a section mask set (on) or cleared.
void SetSectionRange(std::string& mask, int first, int last, bool on);

// One pop-up for a number: the number the text starts with, as the
// configuration reads numbers (blanks skipped, sign, digits, point; none
// gives 0). Rounded halves to even where a field stores a whole number.
double TypedNumber(const std::string& text);
double TypedWhole(const std::string& text);

}  // namespace korven
