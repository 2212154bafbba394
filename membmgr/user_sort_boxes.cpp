// The two red boxes that end the program before the sort: a multinode
// system, where USERS must not be replaced under running nodes, and a sort
// tool that left no output.
#include <string>
#include <vector>

#include "lib/keyboard_mouse_sound.h"
#include "lib/screen.h"
#include "membmgr/membmgr_state.h"
#include "platform/machine.h"

namespace korven {

namespace {

// The red box with " Warning! " set into its top border, and its lines at
// column 10 from row 11 on (an empty text leaves its row empty).
void ShowWarningBox(pc::Machine& m, const MembmgrState& s, int bottom,
                    const std::vector<std::string>& lines) {
  m.con.cls();
  DrawBoxWindow(m, 10, 8, bottom, 73, 7, 4, s.ShadowStyle(), s.fg);
  m.con.color(7, 4);
  m.con.locate(9, 9);
  m.con.print("\xB5 Warning! \xC6");
  m.con.color(s.fg, s.bg);
  FastPrint(m, "Warning!", 9, 11, s.AlertAttr, 0, -1);
  for (std::size_t i = 0; i < lines.size(); ++i)
    FastPrint(m, lines[i], 11 + int(i), 10, s.AlertAttr, 0, -1);
  m.con.locate(21, 1);
}

}  // namespace

void MultinodeWarning(pc::Machine& m, MembmgrState& s, int node) {
  Chirp(m);
  if (node == 0) return;
  ShowWarningBox(m, s, 19,
                 {"According to KORVEN.CFG, this is a multinode system and we're",
                  "on node #" + std::to_string(node) + ".",
                  "",
                  "You have just made changes which require the USERS file to be",
                  "Packed.  Shut down all nodes and run MEMBMGR P.  Failure to",
                  "do so could make Tavrin fail to recognize callers whose names",
                  "are already in USERS since USERS is either no longer in strict",
                  "ASCII order or users have been deleted."});
  EndMembmgr(m, s);
}

void SortToolMissing(pc::Machine& m, MembmgrState& s) {
  Chirp(m);
  ShowWarningBox(m, s, 16,
                 {"The file " + s.RW_path + "USERS" + ".SRT is Missing!",
                  "",
                  "This file should have been created by COLAT.COM or .EXE.  Check",
                  "your DOS path to make sure it points to COLAT.  MEMBMGR",
                  "cannot continue without this program available."});
  EndMembmgr(m, s);
}

}  // namespace korven
