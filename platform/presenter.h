#pragma once
// Turns the PC screen into terminal output: keeps the grid of what was last
// drawn and writes only the cells that changed, each byte as its glyph.
#include <array>
#include <cstdint>
#include <string>

#include "platform/term_caps.h"

namespace pc {

// The active page and the cursor as they are to be shown.
struct Frame {
  static constexpr int kCells = TermCaps::kRows * TermCaps::kCols;
  std::array<uint16_t, kCells> cells{};  // low byte character, high byte attribute
  int cursorRow = 0, cursorCol = 0;      // 0-based
  bool cursorVisible = true;
  // The cursor's shape fills the upper part of its cell too (the PC's block
  // cursor, as the line editor shows its insert state), not just the bottom.
  bool blockCursor = false;
};

class Presenter {
 public:
  explicit Presenter(const TermCaps& caps) : caps_(caps) { repaint(); }

  // The output that brings the terminal from what it shows to `frame`. With
  // blinkOff, blinking cells show blank (software blink).
  std::string draw(const Frame& frame, bool blinkOff);

  // The terminal's content is unknown: the next draw clears it and draws
  // every cell.
  void repaint();
  // Something else wrote to the terminal: cursor and colours are unknown.
  void forgetState();

  // Whether a drawn cell blinks in software (so the blink needs its ticks).
  bool softBlinking() const { return softBlinkCells_ > 0; }

 private:
  static constexpr uint32_t kUnknown = 0xFFFFFFFF;
  const TermCaps& caps_;
  std::array<uint32_t, Frame::kCells> grid_{};
  bool clearFirst_ = true;
  int attr_ = -1;          // colours in force on the terminal
  int row_ = -1, col_ = -1;  // terminal cursor, -1 unknown
  int cursorShown_ = -1;   // 0 hidden, 1 shown, -1 unknown
  int cursorBlock_ = -1;   // 0 underline, 1 block, -1 unknown
  int softBlinkCells_ = 0;
};

}  // namespace pc
