#pragma once
// The edit of the current field of the record screen when Enter is pressed
// on rows 3-23: a pop-up, a list or a bit toggle that changes the record
// buffer (and NeedsSort / DeletedCount). The caller writes the record back
// and paints it again.
#include "membmgr/record_editor_state.h"

namespace korven {

void EditField(EditorSession& e);

}  // namespace korven
