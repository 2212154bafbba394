/*
 * Compares each frame with grid_, the cells last sent, and emits terminal output for the
 * differences. Colours, cursor position and cursor state are tracked as well, to leave out
 * sequences that would change nothing. draw updates this record while it builds its string, so
 * each returned string must reach the terminal, in order.
 */
#include "platform/presenter.h"

#include <algorithm>

#include "platform/key_decoder.h"

namespace pc {
namespace {

const std::array<std::string, 256>& glyphs() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int b = 0; b < 256; ++b) appendUtf8(t[b], cp437ToUnicode(uint8_t(b)));
    return t;
  }();
  return table;
}

}  // namespace

void Presenter::repaint() {
  // No cell can equal kUnknown, since a stored cell uses just the low 16 bits.
  grid_.fill(kUnknown);
  clearFirst_ = true;
  forgetState();
}

// Leaves grid_ alone: the next draw still skips unchanged cells, but sends position and colour
// afresh before the first changed one.
void Presenter::forgetState() {
  attr_ = -1;
  row_ = col_ = -1;
  cursorShown_ = -1;
  cursorBlock_ = -1;
}

std::string Presenter::draw(const Frame& frame, bool blinkOff) {
  std::string out;
  if (clearFirst_) {
    out += caps_.reset;
    out += caps_.clear;
    clearFirst_ = false;
    row_ = col_ = -1;
  }
  const auto& glyph = glyphs();
  softBlinkCells_ = 0;
  for (int row = 0; row < TermCaps::kRows; ++row) {
    for (int col = 0; col < TermCaps::kCols; ++col) {
      const int i = row * TermCaps::kCols + col;
      uint8_t ch = uint8_t(frame.cells[i]);
      const uint8_t attr = uint8_t(frame.cells[i] >> 8);
      if (caps_.mono && monoInvisible(attr)) ch = ' ';
      if ((attr & 0x80) && !caps_.hardBlink) {
        // Counted before the comparison below, so unchanged blinking cells still keep
        // softBlinking() true.
        ++softBlinkCells_;
        if (blinkOff) ch = ' ';
      }
      // The character is taken after any blanking, so a change of blink phase redraws just the
      // blinking cells whose character differs.
      const uint32_t shown = uint32_t(ch) | (uint32_t(attr) << 8);
      if (grid_[i] == shown) continue;
      grid_[i] = shown;
      if (row_ != row || col_ != col) out += caps_.move(row, col);
      if (attr_ != attr) {
        out += caps_.attr[attr];
        attr_ = attr;
      }
      out += glyph[ch];
      row_ = row;
      col_ = col + 1;
      // After the terminal's last column the cursor position is the
      // terminal's own business (pending wrap).
      if (col_ >= caps_.cols) row_ = -1;
    }
  }
  if (frame.cursorVisible) {
    const int r = std::clamp(frame.cursorRow, 0, TermCaps::kRows - 1);
    const int c = std::clamp(frame.cursorCol, 0, TermCaps::kCols - 1);
    if (row_ != r || col_ != c) {
      out += caps_.move(r, c);
      row_ = r;
      col_ = c;
    }
    if (!caps_.blockCursor.empty() && cursorBlock_ != int(frame.blockCursor)) {
      out += frame.blockCursor ? caps_.blockCursor : caps_.underlineCursor;
      cursorBlock_ = int(frame.blockCursor);
    }
    if (cursorShown_ != 1) out += caps_.showCursor;
    cursorShown_ = 1;
  } else {
    if (cursorShown_ != 0) out += caps_.hideCursor;
    cursorShown_ = 0;
  }
  return out;
}

}  // namespace pc
