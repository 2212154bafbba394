/*
 * Writes progress lines into a scrolling window and blanks the screen on either side of the
 * cursor. Printing advances the caller's row but clearing leaves it alone, so a caller that clears
 * resets it itself.
 */
#include "catalog/print_line.h"

#include "lib/screen.h"

namespace korven {

void PrintScrollLine(pc::Machine& m, PrintLine& line, std::string_view text, int attr) {
  const PrintLineMember& mem = line.member;
  std::string_view shown = text;
  if (mem.trimTrailing) {
    const auto end = shown.find_last_not_of(' ');
    shown = shown.substr(0, end == std::string_view::npos ? 0 : end + 1);
  }
  const int column = mem.programColumn ? line.column : 1;
  FastPrint(m, shown, line.row, column, attr, 0, -1);
  // With bottom 24, a line written on row 24 scrolls up to 23 and leaves row 24 free for the next.
  if (++line.row > mem.bottom) {
    line.row = mem.bottom;
    const int top = mem.programTop ? line.top : mem.top;
    ScrollUp(m, top, 1, mem.bottom, mem.right, 1);
  }
}

void PrintScrollLine(pc::Machine& m, PrintLine& line, std::string_view text) {
  PrintScrollLine(m, line, text, line.attr);
}

namespace {
struct CursorCell {
  uint8_t page, row, col, attr, columns;
};

CursorCell underCursor(pc::Machine& m) {
  const pc::ModeInfo mode = m.bios.mode();
  uint8_t ch, attr;
  m.bios.readCell(mode.page, ch, attr);
  const pc::CursorInfo c = m.bios.cursor(mode.page);
  return CursorCell{mode.page, c.row, c.col, attr, mode.columns};
}
}  // namespace

void ClearToEos(pc::Machine& m) {
  const CursorCell c = underCursor(m);
  const int w = c.columns;
  // Rows and columns count from 0 here: row 1, column 0 at 80 columns gives 80 + 80 * 23 = 1920
  // cells.
  m.bios.writeCells(c.page, ' ', c.attr, uint16_t((w - c.col) + w * (24 - c.row)));
}

void ClearToBos(pc::Machine& m) {
  const CursorCell c = underCursor(m);
  // The cells are written from the cursor onward, so it goes home first and is put back
  // afterwards.
  m.bios.setCursorPos(c.page, 0, 0);
  m.bios.writeCells(c.page, ' ', c.attr, uint16_t((c.col + 1) + c.columns * c.row));
  m.bios.setCursorPos(c.page, c.row, c.col);
}

}  // namespace korven
