#pragma once
// The screen as text: the active page's 25 rows as UTF-8 glyphs.
#include <string>
#include <vector>

namespace pc {

class Memory;
class Bios;

// 25 lines of 80 glyphs each (trailing blanks kept).
std::vector<std::string> screenRows(const Memory& mem, const Bios& bios);
// 25 lines, trailing blanks removed, each ending in "\n": the no-terminal final screen.
std::string screenText(const Memory& mem, const Bios& bios);
// KORVEN_SCREEN_DUMP: 25 lines of 80 glyphs, 25 lines of 80 attributes as two
// hex digits each, then "cursor ROW COL on|off".
std::string screenDump(const Memory& mem, const Bios& bios);

}  // namespace pc
