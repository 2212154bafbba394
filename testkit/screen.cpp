/*
 * Reads characters, attributes and the cursor from the machine's video memory and BIOS state, with
 * offset turning a 1-based row and column into the byte address that cells and attrAt share.
 */
#include "testkit/screen.h"

#include "platform/screen_dump.h"

namespace testkit {

namespace {
uint32_t offset(const pc::Machine& m, int row, int col) {
  const uint32_t start = m.bios.mono() ? 0 : 0x8000u + m.mem.bdaWord(pc::bda::kPageStart);
  // A cell is two bytes, character then attribute, 80 cells to a row: row 2, column 1 lies 160
  // bytes past the start. The mask wraps the result at 64 KB.
  return (start + uint32_t((row - 1) * 80 + (col - 1)) * 2) & 0xFFFF;
}
}  // namespace

std::string cells(const pc::Machine& m, int row, int col, int len) {
  std::string s;
  for (int i = 0; i < len; ++i) s += char(m.mem.video()[offset(m, row, col) + 2 * i]);
  return s;
}

std::string rowText(const pc::Machine& m, int row) {
  std::string s = cells(m, row, 1, 80);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

uint8_t attrAt(const pc::Machine& m, int row, int col) {
  return m.mem.video()[offset(m, row, col) + 1];
}

std::string screenText(const pc::Machine& m) { return pc::screenText(m.mem, m.bios); }

Cursor cursor(const pc::Machine& m) {
  const pc::CursorInfo c = m.bios.cursor(m.mem.bdaByte(pc::bda::kActivePage));
  return Cursor{c.row + 1, c.col + 1, !m.bios.cursorHidden()};
}

}  // namespace testkit
