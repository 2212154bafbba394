#include "membmgr/membmgr_state.h"

#include "lib/keyboard_mouse_sound.h"
#include "lib/screen.h"
#include "lib/window.h"
#include "membmgr/user_sort.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace korven {

void SetDisplayColours(MembmgrState& s, int fg, int bg) {
  s.fg = fg;
  s.bg = bg;
  s.TextAttr = ColorAttr(fg, bg);
  s.BrightAttr = ColorAttr(fg + 8, bg);
  s.FieldAttr = ColorAttr(7, bg);
  // The alert and mark colours are fixed; the other attributes follow bg, so fg and bg should
  // change only through this function.
  s.AlertAttr = ColorAttr(15, 4);
  s.MarkAttr = ColorAttr(0, 7);
  s.FalseBitAttr = ColorAttr(2, bg);
  s.TrueBitAttr = ColorAttr(12, bg);
}

void DrawBoxWindow(pc::Machine& m, int top, int left, int bottom, int right, int fg, int bg,
                   int shadow, int titleFg, std::string title, int noSnow) {
  int style = 4, explode = 0;
  DrawWindow(m, top, left, bottom, right, style, fg, bg, explode, shadow, titleFg, title, 0,
             noSnow);
}

void RestoreLockKeys(pc::Machine& m, const MembmgrState& s) {
  const LockKeyState& k = s.SavedLockKeys;
  SetLockKeys(m, k.ins, k.caps, k.num, k.scroll);
}

void EndMembmgr(pc::Machine& m, const MembmgrState& s) {
  // Must come before the exit, which does not return.
  RestoreLockKeys(m, s);
  m.exit(0);
}

void StopMembmgr(pc::Machine& m, MembmgrState& s, int row, const std::string& message,
                 int status) {
  // An index that names another file's records is worse than a stop: the
  // host and the tools search it by bisection.
  if (s.IndexDue) {
    try {
      WriteUserIndex(m, s);
      s.IndexDue = false;
    } catch (const pc::FileFault&) {
      // The stop's own message names the first failure.
    }
  }
  m.con.beep();
  m.con.locate(row, 1);
  m.con.print(message);
  // A line end on the last row would scroll the windows above it.
  if (m.con.row() < 25) m.con.newline();
  RestoreLockKeys(m, s);
  m.exit(status);
}

}  // namespace korven
