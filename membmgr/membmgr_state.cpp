#include "membmgr/membmgr_state.h"

#include "lib/keyboard_mouse_sound.h"
#include "lib/screen.h"
#include "lib/window.h"
#include "platform/machine.h"

namespace korven {

void SetDisplayColours(MembmgrState& s, int fg, int bg) {
  s.fg = fg;
  s.bg = bg;
  s.TextAttr = ColorAttr(fg, bg);
  s.BrightAttr = ColorAttr(fg + 8, bg);
  s.FieldAttr = ColorAttr(7, bg);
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
  RestoreLockKeys(m, s);
  m.exit(0);
}

void StopMembmgr(pc::Machine& m, const MembmgrState& s, int row, const std::string& message,
                 int status) {
  m.con.beep();
  m.con.locate(row, 1);
  m.con.printLine(message);
  RestoreLockKeys(m, s);
  m.exit(status);
}

}  // namespace korven
