#include "membmgr/popup_editor.h"

#include "lib/line_editor.h"
#include "lib/strings.h"
#include "membmgr/record_screen_text.h"
#include "platform/machine.h"
#include "platform/numbers.h"

namespace korven {

namespace {

constexpr int kWidestField = 78;
constexpr int kAllClasses = -1;

// Edits buf at (row, col) in MarkAttr; returns the first len characters.
std::string EditAt(EditorSession& e, std::string& buf, int row, int col, bool masked) {
  e.m.con.locate(row, col);
  const std::string shown = buf;
  int len = int(buf.size());
  EditLine(e.m, buf, len, kAllClasses, 0, e.s.MarkAttr, e.ExitKey, masked);
  e.Untouched = e.ExitKey == kEnterKey && buf == shown;
  return buf.substr(0, std::size_t(len));
}

int RoundHalfEven(double v) { return int(pc::roundHalfEven(v)); }

}  // namespace

std::string FieldPrompt(EditorSession& e, const std::string& title, const std::string& defaultText,
                        int width, bool masked) {
  if (width > kWidestField) width = kWidestField;
  std::string buf = PadTo(defaultText, width);
  const int t = int(title.size());
  const int w = t <= width ? width + 2 : t + 4;
  // Below the field on the upper rows; above it from the bit rows down.
  const int row = e.cursor.FieldRow;
  const int b = row <= 12 ? row : row - 7;
  const int left = RoundHalfEven((80 - w) / 2.0 + 1);
  DrawBoxWindow(e.m, b + 2, left, b + 4, left + w - 1, e.s.fg, e.s.bg, e.s.ShadowStyle(),
                e.s.fg + 8, title);
  // A title wider than the field centres the field under it.
  const int col = width >= t ? left + 1 : RoundHalfEven(left + 1 + (t - width) / 2.0);
  const std::string text = Trim(EditAt(e, buf, b + 3, col, masked));
  if (e.ExitKey == kEscKey) return defaultText;
  return Upper(text);
}

std::string CommentPrompt(EditorSession& e, const std::string& text) {
  const int row = e.cursor.FieldRow - 7;
  DrawBoxWindow(e.m, row, 2, row, 79, e.s.fg, e.s.bg, 0, e.s.fg + 8,
                "Comment #" + IntText(e.cursor.FieldRow - 20));
  std::string buf = PadTo(text, kWidestField);
  const std::string typed = EditAt(e, buf, row, 2, false);
  // Enter on the line as shown keeps its bytes, zero bytes included.
  return e.ExitKey == kEnterKey && !e.Untouched ? typed : text;
}

}  // namespace korven
