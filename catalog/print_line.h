#pragma once
// The scrolling print line: progress lines written one below the other in a
// window under the title bar; once the bottom row is passed the window
// scrolls up one line so the newest line stays at the bottom. The programs
// differ only in the window's edges and in trimming, which are data here: each
// program names its member.
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace korven {

struct PrintLineMember {
  int bottom;             // last output row
  int top;                // top row of the scrolled window (when not the program's own)
  int right;              // right column of the scrolled window
  bool trimTrailing;      // drop trailing spaces first
  bool programTop;        // the window's top is the program's top row
  bool programColumn;     // lines start at the program's output column
};

namespace print_line {
// PATHSCAN, PURGLIST, POSTRELO, GUIDEPAK, AREABILD, LISTTRIM.
inline constexpr PrintLineMember kStandard{24, 2, 80, false, false, false};
inline constexpr PrintLineMember kListvrfy{24, 3, 40, false, false, false};
inline constexpr PrintLineMember kRostdump{24, 2, 31, false, false, false};
inline constexpr PrintLineMember kTalyfeed{24, 0, 13, false, true, false};
inline constexpr PrintLineMember kPostshft{24, 0, 80, false, true, true};
inline constexpr PrintLineMember kFlagswep{24, 2, 79, true, false, false};
inline constexpr PrintLineMember kTierset{25, 2, 80, true, false, false};
}  // namespace print_line

// The program-wide state the routine reads and advances.
struct PrintLine {
  const PrintLineMember& member;
  int row = 3;      // the row of the next line
  int attr = 0x07;  // the text attribute
  int column = 1;   // the output column (members with programColumn)
  int top = 2;      // the top row (members with programTop)
};

// Writes text at the output row (page 0, full speed, not clipped: a long
// text runs on into the next row), advances the row and scrolls the window
// by one line once the row passes the member's bottom.
void PrintScrollLine(pc::Machine& m, PrintLine& line, std::string_view text);
// The member that takes the attribute as an argument.
void PrintScrollLine(pc::Machine& m, PrintLine& line, std::string_view text, int attr);

// Blank from the cursor to the end of row 25, or from row 1, column 1 to
// the cursor, in the attribute of the cell under the cursor; the cursor stays.
void ClearToEos(pc::Machine& m);
void ClearToBos(pc::Machine& m);

}  // namespace korven
