/*
 * Draws on an 80 by 25 text screen by writing character and attribute bytes straight to video
 * memory, except for scrolling, which goes through the BIOS. Rows, columns and window edges come
 * in counted from 1 and are turned into byte offsets, two bytes a cell. Most routines first ask
 * videoTarget for the segment and whether the adapter is colour, since pages count only there.
 * Attributes are packed by MakeAttr or arrive ready-made, and a screen kept by SaveScreen goes
 * back through RestoreScreen.
 */
#include "lib/screen.h"

#include "lib/video_target.h"
#include "platform/machine.h"

namespace korven {

namespace {
constexpr int kCells = 2000;  // 80 x 25
constexpr uint16_t kRowBytes = 160;

// Page start of the routines with the fixed 4096-byte page.
uint16_t fixedPageStart(VideoTarget t, int page) {
  // A monochrome target has a single page at offset 0, so the page number is ignored there.
  return t.color ? uint16_t(page * int(pc::kPageBytes)) : 0;
}
}  // namespace

// Foregrounds 16 to 31 are colours 0 to 15 with the blink bit: fg 30 on bg 1 gives 16 + 14 + 128 =
// 158.
void MakeAttr(int fg, int bg, int& attr) {
  attr = ((bg & 15) << 4) | (fg & 15) | ((fg & 16) ? 128 : 0);
}

int ColorAttr(int fg, int bg) {
  int attr;
  MakeAttr(fg, bg, attr);
  return attr;
}

void FastPrint(pc::Machine& m, std::string_view text, int row, int col, int attr, int page,
               int /*noSnow*/) {
  if (text.empty()) return;
  const VideoTarget t = videoTarget(m, AdapterTest::MonoIfB4);
  const int width = m.mem.bdaByte(pc::bda::kColumns);
  // The row enters the product as 8 bits, as the host's multiply took it.
  uint16_t off = uint16_t((((row - 1) & 0xFF) * width + (col - 1)) * 2);
  // Takes the page length from the BIOS data area, unlike the fixed 4096 bytes of the routines
  // below.
  if (t.color) off = uint16_t(off + page * m.mem.bdaWord(pc::bda::kPageLength));
  writeRun(m, t, off, text, uint8_t(attr));
}

void PaintAttr(pc::Machine& m, int top, int left, int bottom, int right, int attr, int page,
               int /*noSnow*/) {
  // An inverted rectangle would count from 255 down as 8 bits: paint nothing.
  if (bottom < top || right < left) return;
  const VideoTarget t = videoTarget(m, AdapterTest::ColorIfD4);
  const int rows = (bottom - top + 1) & 0xFF;
  const int cols = (right - left + 1) & 0xFF;
  // The + 1 lands on the attribute byte, so the characters stay: row 2, column 3 on page 0 starts
  // at 160 + 4 + 1 = 165.
  uint16_t rowOff = uint16_t((top - 1) * kRowBytes + (left - 1) * 2 + 1 + fixedPageStart(t, page));
  for (int r = 0; r < rows; ++r, rowOff = uint16_t(rowOff + kRowBytes)) {
    uint16_t off = rowOff;
    for (int c = 0; c < cols; ++c, off = uint16_t(off + 2)) m.mem.poke(t.seg, off, uint8_t(attr));
  }
}

void SaveScreen(pc::Machine& m, ScreenBuffer& buffer, int page, int /*noSnow*/) {
  const VideoTarget t = videoTarget(m, AdapterTest::ColorIfD4);
  uint16_t off = fixedPageStart(t, page);
  // Each word holds a character and its attribute, so one buffer restores both.
  for (int i = 0; i < kCells; ++i, off = uint16_t(off + 2)) buffer[i] = m.mem.peekWord(t.seg, off);
}

void RestoreScreen(pc::Machine& m, const ScreenBuffer& buffer, int page, int /*noSnow*/) {
  const VideoTarget t = videoTarget(m, AdapterTest::ColorIfD4);
  uint16_t off = fixedPageStart(t, page);
  for (int i = 0; i < kCells; ++i, off = uint16_t(off + 2)) m.mem.pokeWord(t.seg, off, buffer[i]);
}

void ScrollUp(pc::Machine& m, int top, int left, int bottom, int right, int lines) {
  const uint8_t page = m.mem.bdaByte(pc::bda::kActivePage);
  const uint8_t row0 = uint8_t(top - 1), col0 = uint8_t(left - 1);
  // The BIOS cursor is left at the window's top left corner.
  m.bios.setCursorPos(page, row0, col0);
  // The attribute of the cell now under the cursor.
  const uint8_t attr = m.mem.peek(m.bios.videoSeg(), uint16_t(m.bios.cellOffset(page, row0, col0) + 1));
  int n = lines & 0xFF;
  if (n >= bottom - top + 1) n = 0;  // 0 makes the BIOS clear the whole window
  m.bios.scrollUp(uint8_t(n), attr, row0, col0, uint8_t(bottom - 1), uint8_t(right - 1));
}

void IsColorMode(pc::Machine& m, int& flag) { flag = m.bios.mode().mode == 7 ? 0 : -1; }

void ShowFlagBits(pc::Machine& m, int count, const std::string& bits, int row, int col, int fgTrue,
                  int fgFalse, int bg, int mono) {
  const uint8_t attrTrue = uint8_t(bg * 16 + fgTrue);
  const uint8_t attrFalse = uint8_t(bg * 16 + fgFalse);
  const uint16_t seg = mono ? pc::kMonoSeg : pc::kColorSeg;
  uint16_t off = uint16_t(((row - 1) * 80 + (col - 1)) * 2);
  // Bits past the end of the string are not shown: there is nothing to read.
  const int available = int(bits.size()) * 8;
  for (int i = 0; i < count && i < available; ++i, off = uint16_t(off + 2)) {
    // Bits run from the lowest of each byte: i = 10 reads bit 2 of the second byte.
    const bool set = (uint8_t(bits[i / 8]) >> (i % 8)) & 1;
    m.mem.poke(seg, off, set ? 'T' : 'F');
    m.mem.poke(seg, uint16_t(off + 1), set ? attrTrue : attrFalse);
  }
}

void ReplaceAttr(pc::Machine& m, int oldAttr, int newAttr) {
  const VideoTarget t = videoTarget(m, AdapterTest::MonoIfB4);
  // Odd offsets are the attributes; only the first 4000 bytes of the segment are searched,
  // whatever page is shown.
  for (uint16_t off = 1; off < kCells * 2; off = uint16_t(off + 2)) {
    if (m.mem.peek(t.seg, off) == uint8_t(oldAttr)) m.mem.poke(t.seg, off, uint8_t(newAttr));
  }
}

}  // namespace korven
