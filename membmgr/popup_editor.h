#pragma once
// The two one-line editors of the record screen: a field in a small framed
// window near the current field, and a comment line in a window over the
// bit rows. Their windows stay on the screen; the caller restores the
// screen it saved before the edit. e.ExitKey tells how the edit ended
// (13 Enter, 27 Esc); e.Untouched that Enter left the text as it was shown.
#include <string>

#include "membmgr/record_editor_state.h"

namespace korven {

// Edits defaultText padded or cut to width (at most 78) under title. Enter
// gives the text trimmed and upper-cased; Esc gives defaultText exactly as
// passed. With masked set the text is shown as "*" only, never as itself.
std::string FieldPrompt(EditorSession& e, const std::string& title, const std::string& defaultText,
                        int width, bool masked = false);

// Edits comment line e.cursor.FieldRow - 20 (rows 21-23). Enter gives the
// line as typed, blanks and case kept (at most 78 characters); any other
// exit gives text unchanged.
std::string CommentPrompt(EditorSession& e, const std::string& text);

}  // namespace korven
