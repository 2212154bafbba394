/*
 * Carries out text-mode video calls on the emulated BIOS data area and the adapter's cells. Mode,
 * columns, active page, cursor positions and cursor shape are kept in that memory, not in the
 * object, so each call works from what is stored there at the time. initVideo has to come first,
 * because the choice of segment and the offset arithmetic rest on the fields it fills.
 */
#include "platform/bios.h"

#include <algorithm>
#include <cstring>

namespace pc {

namespace {
constexpr int kRows = 25;
}

void Bios::initVideo(bool monochrome) {
  mem_.setBdaByte(bda::kVideoMode, monochrome ? 7 : 3);
  mem_.setBdaWord(bda::kColumns, 80);
  mem_.setBdaWord(bda::kPageLength, kPageBytes);
  mem_.setBdaWord(bda::kPageStart, 0);
  for (int p = 0; p < 8; ++p) mem_.setBdaWord(uint16_t(bda::kCursorPos + 2 * p), 0);
  // The BIOS default text cursor: lines 6-7 colour, 11-12 monochrome.
  mem_.setBdaWord(bda::kCursorShape, monochrome ? 0x0B0C : 0x0607);
  mem_.setBdaByte(bda::kActivePage, 0);
  mem_.setBdaWord(bda::kCrtPort, monochrome ? 0x03B4 : 0x03D4);
  uint8_t* v = mem_.video();
  for (std::size_t i = 0; i < Memory::kVideoSize; i += 2) {
    v[i] = ' ';
    v[i + 1] = 0x07;
  }
  mem_.touchVideo();
}

void Bios::setCursorShape(uint8_t start, uint8_t end) {
  mem_.setBdaWord(bda::kCursorShape, uint16_t((start << 8) | end));
}

void Bios::scrollUp(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right) {
  const uint8_t page = mem_.bdaByte(bda::kActivePage);
  const int cols = mem_.bdaWord(bda::kColumns);
  if (right >= cols) right = uint8_t(cols - 1);
  if (bottom >= kRows) bottom = kRows - 1;
  // Tested before the width and row count are worked out, so neither subtraction below can go
  // negative. A window wholly to the right of the screen also ends here, once its right edge is
  // clamped.
  if (top > bottom || left > right) return;
  // The whole window lies inside the adapter's memory or it is not touched.
  const uint32_t segBase = videoSeg() == kMonoSeg ? 0 : 0x8000;
  // On page 0 of an 80-column colour screen, row 24 and column 79 give (24 * 80 + 79) * 2 = 3998,
  // so the last attribute byte is at 0x8000 + 3999 = 36767.
  const uint32_t last = segBase + cellOffset(page, bottom, right) + 1;
  if (last >= Memory::kVideoSize) return;
  WindowShape w;
  w.first = segBase + cellOffset(page, top, left);
  w.stride = std::size_t(cols) * 2;
  w.width = std::size_t(right - left + 1) * 2;
  w.rows = bottom - top + 1;
  mem_.scrollWindow(w, lines, attr);
  mem_.touchVideo();
}

void Bios::readCell(uint8_t page, uint8_t& ch, uint8_t& attr) const {
  const CursorInfo c = cursor(page);
  const uint32_t off = cellOffset(page, c.row, c.col);
  ch = mem_.peek(videoSeg(), uint16_t(off));
  attr = mem_.peek(videoSeg(), uint16_t(off + 1));
}

void Bios::writeCells(uint8_t page, uint8_t ch, uint8_t attr, uint16_t count) {
  const CursorInfo c = cursor(page);
  const uint32_t off = cellOffset(page, c.row, c.col);
  // The cells run on in memory row after row; the segment bounds the write.
  const uint32_t fit = off < 0xFFFF ? (0xFFFF - off + 1) / 2 : 0;
  // A start at offset 0xFFFE has room for one cell, so a larger count is cut to 1 instead of
  // running past the segment.
  mem_.fillCells(videoSeg(), uint16_t(off), ch, attr, std::min<uint32_t>(count, fit));
}

// Backspace stops at column 0 and erases nothing, line feed keeps the column, and a printed
// character leaves the cell's attribute as it was.
void Bios::teletype(uint8_t ch, uint8_t page) {
  CursorInfo c = cursor(page);
  const int cols = mem_.bdaWord(bda::kColumns);
  int row = c.row, col = c.col;
  switch (ch) {
    case 7:
      if (onBell) onBell();
      return;
    case 8:
      if (col > 0) --col;
      break;
    case 10:
      ++row;
      break;
    case 13:
      col = 0;
      break;
    default: {
      const uint32_t off = cellOffset(page, uint8_t(row), uint8_t(col));
      mem_.poke(videoSeg(), uint16_t(off), ch);
      if (++col >= cols) {
        col = 0;
        ++row;
      }
    }
  }
  if (row >= kRows) {
    row = kRows - 1;
    uint8_t a = 0x07;
    // The new blank line takes its attribute from the bottom-row cell where the cursor will stand,
    // read before the scroll moves that row up.
    const uint32_t off = cellOffset(page, uint8_t(row), uint8_t(col));
    a = mem_.peek(videoSeg(), uint16_t(off + 1));
    scrollUp(1, a, 0, 0, kRows - 1, uint8_t(cols - 1));
  }
  setCursorPos(page, uint8_t(row), uint8_t(col));
}

ModeInfo Bios::mode() const {
  ModeInfo m;
  m.mode = mem_.bdaByte(bda::kVideoMode);
  m.columns = uint8_t(mem_.bdaWord(bda::kColumns));
  m.page = mem_.bdaByte(bda::kActivePage);
  return m;
}

void Bios::setActivePage(uint8_t page) {
  // cellOffset ignores the page in monochrome mode, so the active page is held at 0 there.
  if (mono()) page = 0;
  page &= 7;
  mem_.setBdaByte(bda::kActivePage, page);
  mem_.setBdaWord(bda::kPageStart, uint16_t(page * mem_.bdaWord(bda::kPageLength)));
  mem_.touchVideo();
}

}  // namespace pc
