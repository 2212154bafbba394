// Build-only stand-in for the record editor, so that MEMBMGR links before the
// editor itself is in. It leaves at once, as if Esc were the first key, with
// nothing changed. The editor's own membmgr/record_editor.cpp replaces it:
// delete this file when that lands.
#include "membmgr/membmgr_state.h"

namespace korven {

void RunRecordEditor(pc::Machine&, MembmgrState&) {}

}  // namespace korven
