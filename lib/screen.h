#pragma once
// Text screen output straight into the adapter's video memory: attributes
// from two colours, strings at a row and column, attribute painting, whole
// page save and restore, window scrolling through the BIOS and the T/F row
// of a bit string.
//
// Rows and columns are numbered from 1. Nothing here clips: callers keep
// their positions on the 80 x 25 screen (every write is still bounded to the
// video memory by the platform). 16-bit arguments are ints; where the host's
// routines took a value as 8 bits, so do these. The noSnow arguments are
// accepted for the callers' sake: retrace waits cost nothing on this machine.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {
class Machine;
}

namespace korven {

// A saved screen page: 2000 cells, each the character in the low byte and
// the attribute in the high byte (the 4000 bytes of the page in order).
using ScreenBuffer = std::array<uint16_t, 2000>;

// attr = (bg AND 15) * 16 OR (fg AND 15), plus 128 when fg has bit 4 set
// (foreground 16-31 blinks; background 8-15 sets bit 7 by itself).
void MakeAttr(int fg, int bg, int& attr);
// The attribute MakeAttr gives for fg and bg.
int ColorAttr(int fg, int bg);

// Writes text in attr (low byte) into consecutive cells from (row, col) of
// page, running on into the next row; the width is the BIOS column count.
// The cursor is not moved. An empty text writes nothing.
void FastPrint(pc::Machine& m, std::string_view text, int row, int col, int attr, int page,
               int noSnow);

// Rewrites the attribute of every cell of rows top..bottom, columns
// left..right (inclusive) of page, keeping the characters.
void PaintAttr(pc::Machine& m, int top, int left, int bottom, int right, int attr, int page,
               int noSnow);

// The first 2000 cells of page into buffer, and back.
void SaveScreen(pc::Machine& m, ScreenBuffer& buffer, int page, int noSnow);
void RestoreScreen(pc::Machine& m, const ScreenBuffer& buffer, int page, int noSnow);

// Scrolls rows top..bottom, columns left..right of the active page up by
// lines; lines 0 or at least the window's height clears it. New rows take the
// attribute of the cell at (top, left). Leaves the cursor at (top, left).
void ScrollUp(pc::Machine& m, int top, int left, int bottom, int right, int lines);

// flag = 0 in the monochrome text mode 7, -1 in every other mode.
void IsColorMode(pc::Machine& m, int& flag);

// Shows the first count bits of bits (byte by byte, least significant bit
// first) as "T" in bg*16+fgTrue and "F" in bg*16+fgFalse from (row, col) of
// page 0, in B000h when mono is non-zero and B800h otherwise.
void ShowFlagBits(pc::Machine& m, int count, const std::string& bits, int row, int col, int fgTrue,
                  int fgFalse, int bg, int mono);

// Every attribute equal to oldAttr on page 0 of the 80 x 25 screen becomes
// newAttr.
void ReplaceAttr(pc::Machine& m, int oldAttr, int newAttr);

}  // namespace korven
