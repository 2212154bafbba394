/*
 * Reads the character and attribute pairs of the active page straight from video memory and turns
 * the characters into UTF-8. The list, the trimmed text and the full dump share the same page
 * lookup and row conversion, and differ in trimming and in what follows the glyphs.
 */
#include "platform/screen_dump.h"

#include <cstdio>

#include "platform/bios.h"
#include "platform/key_decoder.h"
#include "platform/memory.h"

namespace pc {

namespace {
constexpr int kRows = 25, kCols = 80;

const uint8_t* activePage(const Memory& mem, const Bios& bios) {
  // A colour page lies at 0x8000 plus the page start from the BIOS data area: a start of 0x1000
  // gives offset 0x9000. The mask keeps the offset within 16 bits.
  const uint32_t start = bios.mono() ? 0 : 0x8000u + mem.bdaWord(bda::kPageStart);
  return mem.video() + (start & 0xFFFF);
}

std::string rowGlyphs(const uint8_t* page, int r, bool trim) {
  int end = kCols;
  if (trim)
    // 00h shows as a blank too.
    while (end > 0 && (page[(r * kCols + end - 1) * 2] == ' ' || page[(r * kCols + end - 1) * 2] == 0))
      --end;
  std::string line;
  for (int c = 0; c < end; ++c) appendUtf8(line, cp437ToUnicode(page[(r * kCols + c) * 2]));
  return line;
}
}  // namespace

std::vector<std::string> screenRows(const Memory& mem, const Bios& bios) {
  const uint8_t* page = activePage(mem, bios);
  std::vector<std::string> rows;
  for (int r = 0; r < kRows; ++r) rows.push_back(rowGlyphs(page, r, false));
  return rows;
}

std::string screenText(const Memory& mem, const Bios& bios) {
  const uint8_t* page = activePage(mem, bios);
  std::string out;
  for (int r = 0; r < kRows; ++r) out += rowGlyphs(page, r, true) + "\n";
  return out;
}

std::string screenDump(const Memory& mem, const Bios& bios) {
  const uint8_t* page = activePage(mem, bios);
  std::string out;
  for (int r = 0; r < kRows; ++r) out += rowGlyphs(page, r, false) + "\n";
  for (int r = 0; r < kRows; ++r) {
    char hex[3];
    for (int c = 0; c < kCols; ++c) {
      // Attributes are the odd bytes: row 1, column 2 is cell 82, its attribute byte 165.
      std::snprintf(hex, sizeof hex, "%02X", page[(r * kCols + c) * 2 + 1]);
      out += hex;
    }
    out += "\n";
  }
  const CursorInfo cur = bios.cursor(mem.bdaByte(bda::kActivePage));
  out += "cursor " + std::to_string(cur.row + 1) + " " + std::to_string(cur.col + 1) + " " +
         (bios.cursorHidden() ? "off" : "on") + "\n";
  return out;
}

}  // namespace pc
