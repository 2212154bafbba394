#include "msgtools/postshft_screen.h"

#include <charconv>

#include "lib/screen.h"

namespace korven::postshft {

std::string Field7(int64_t value) {
  std::string field;
  AppendField7(field, value);
  return field;
}

void AppendField7(std::string& out, int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto size = std::size_t(end - digits);
  if (size < 7) out.append(7 - size, ' ');
  out.append(digits, size);
}

void Screen::SetColours(int fg, int bg) {
  text_ = ColorAttr(fg, bg);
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
