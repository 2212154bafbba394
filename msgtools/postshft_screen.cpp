#include "msgtools/postshft_screen.h"

#include <algorithm>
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

void Screen::Note(int row, int col, bool field7, int64_t value) {
  char digits[24];
  const int size = int(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  const int width = field7 ? std::max(size, 7) : size;
  Noted* same = nullptr;
  for (Noted& n : noted_) {
    if (n.row == row && n.col == col && n.field7 == field7) {
      same = &n;
    } else if (n.row == row && col < n.col + n.width && n.col < col + width) {
      // Numbers whose cells overlap keep the order they came in.
      Show();
      same = nullptr;
      break;
    }
  }
  if (!same) {
    noted_.push_back({row, col, field7, value, width});
    return;
  }
  // A narrower number leaves the wider one's last cells in view: the wider
  // one is shown first.
  if (width < same->width) {
    Show();
    noted_.push_back({row, col, field7, value, width});
    return;
  }
  same->value = value;
  same->width = width;
}

void Screen::Print(const Noted& noted) {
  if (noted.field7)
    Number7(noted.row, noted.col, noted.value);
  else
    Digits(noted.row, noted.col, noted.value);
}

void Screen::Show() {
  if (noted_.empty()) return;
  // A draw in the middle could show one place's number beside an older one's.
  {
    const pc::VideoHookHeld held(m_.mem);
    for (const Noted& n : noted_) Print(n);
  }
  if (m_.mem.onVideoWrites) m_.mem.onVideoWrites();
  noted_.clear();
}

}  // namespace korven::postshft
