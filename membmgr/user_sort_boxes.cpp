// The two red boxes that end the program before the sort: a multinode
// system, where USERS must not be replaced under running nodes, and a sort
// tool that left no output.
#include <algorithm>
#include <string>
#include <vector>

#include "lib/keyboard_mouse_sound.h"
#include "lib/screen.h"
#include "membmgr/membmgr_state.h"
#include "platform/machine.h"

namespace korven {

namespace {

// The box's text runs from column 10 to its right border; a reason gets the
// rows below its heading.
constexpr std::size_t kBoxTextWidth = 64;
constexpr std::size_t kReasonLines = 3;

// text in lines of at most width characters, broken at blanks where it can;
// what does not fit in most lines is cut.
std::vector<std::string> WrapWords(const std::string& text, std::size_t width, std::size_t most) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size() && lines.size() < most) {
    std::size_t end = std::min(text.size(), at + width);
    if (end < text.size()) {
      const std::size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > at) end = blank;
    }
    lines.push_back(text.substr(at, end - at));
    at = end;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  return lines;
}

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

void SortToolMissing(pc::Machine& m, MembmgrState& s, const std::string& reason) {
  Chirp(m);
  std::vector<std::string> lines = {"The file " + s.RW_path + "USERS" + ".SRT is Missing!", ""};
  if (reason.empty()) {
    lines.insert(lines.end(), {"This file should have been created by COLAT.COM or .EXE.  Check",
                               "your DOS path to make sure it points to COLAT.  MEMBMGR",
                               "cannot continue without this program available."});
  } else {
    // The tool ran and said why it failed: the path is not the cause.
    lines.push_back("COLAT could not sort USERS:");
    for (const std::string& line : WrapWords(reason, kBoxTextWidth, kReasonLines))
      lines.push_back(line);
  }
  ShowWarningBox(m, s, 16, lines);
  if (reason.empty()) EndMembmgr(m, s);
  RestoreLockKeys(m, s);
  m.exit(kFileFailureStatus);
}

}  // namespace korven
