#pragma once
// What the presenter and the key source take from a terminal's description:
// the strings they write and the key sequences it sends, expanded once.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/keys.h"

namespace pc {

struct TermCaps {
  static constexpr int kRows = 25, kCols = 80;

  int rows = 0, cols = 0;  // the terminal's size
  std::string clear, hideCursor, showCursor, bell, reset;
  std::string noAutoWrap, autoWrap;  // may be empty
  // The cursor as a block or as an underline, and the terminal's own style
  // back; all empty where the terminal cannot change its cursor's style.
  std::string blockCursor, underlineCursor, cursorStyleReset;
  bool hardBlink = false;            // false: the presenter blinks in software
  // From any state to the colours of a PC attribute (the blink bit included
  // only where the terminal blinks itself).
  std::array<std::string, 256> attr;
  // The same as a monochrome adapter shows the attribute bytes.
  std::array<std::string, 256> monoAttr;
  // True once useMonochrome made monoAttr the attributes drawn.
  bool mono = false;
  // Cursor addressing for every cell of the 80 x 25 screen, row-major.
  std::vector<std::string> moves;
  // The terminal's own sequences for keys, beside the fixed xterm table.
  std::vector<std::pair<std::string, Key>> keys;

  const std::string& move(int row, int col) const { return moves[row * kCols + col]; }
};

// The description of $TERM for the terminal on fd, through terminfo. On
// failure returns nothing and puts the reason in error.
std::optional<TermCaps> loadTermCaps(int fd, std::string& error);

// xterm's own sequences with `colors` colours (8 or 16 and more).
TermCaps xtermCaps(int colors, bool blink);

// SGR strings for all 256 attributes: PC colour order mapped to the
// terminal's, bright foregrounds as colours 8-15 or, with 8 colours, bold.
struct ColourCaps {
  int colors = 0;
  std::string sgr0, bold, blink, reverse, underline;
  std::array<std::string, 16> setaf, setab;  // by terminal colour number
};
std::array<std::string, 256> attributeSequences(const ColourCaps& c);
// A monochrome adapter's way with the same bytes: foreground 1 on black
// underlined, black on white (7) reverse, black on black nothing, everything
// else normal; the intensity bit bright, bit 7 blinking; no colours.
std::array<std::string, 256> monoAttributeSequences(const ColourCaps& c);
// Attributes in which a monochrome adapter shows no character.
bool monoInvisible(uint8_t attr);
// Draw as a monochrome adapter (KORVEN_VIDEO=mono).
void useMonochrome(TermCaps& t);

}  // namespace pc
