/*
 * Formats numbers for the progress display and writes them at fixed places, keeping the text and
 * bright attributes that the scrolling lines share.
 */
#include "msgtools/postshft_screen.h"

#include "lib/screen.h"

namespace korven::postshft {

std::string Field7(int64_t value) {
  // 1234 gets three blanks in front and -5 gets five, while 12345678 is left whole.
  std::string digits = std::to_string(value);
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), ' ');
  return digits;
}

void Screen::SetColours(int fg, int bg) {
  text_ = ColorAttr(fg, bg);
  // Colour 7 turns into 15, while 14 is kept.
  bright_ = fg < 8 ? ColorAttr(fg + 8, bg) : text_;
  line_.attr = text_;
}

void Screen::Number7(int row, int col, int64_t value) {
  FastPrint(m_, Field7(value), row, col, bright_, 0, 0);
}

void Screen::Digits(int row, int col, int64_t value) {
  FastPrint(m_, std::to_string(value), row, col, bright_, 0, 0);
}

}  // namespace korven::postshft
