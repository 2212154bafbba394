#pragma once
// The title bar on row 1, written straight to video memory: the cursor does
// not move.
#include <string>

namespace pc {
class Machine;
}

namespace korven {

// 80 blanks in ColorAttr(fg, bg), then " " + text + " " from column
// (78 - length of text) / 2 in colour bg on colour fg (bg + 8 when fg equals
// bg, so the title still shows). text must be at most 76 characters long.
void TitleBar(pc::Machine& m, const std::string& text, int fg, int bg);
// The same bar on another row (the halt line on row 25).
void TitleBarOnRow(pc::Machine& m, int row, const std::string& text, int fg, int bg);

}  // namespace korven
