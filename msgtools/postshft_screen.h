#pragma once
// The renumbering's screen: progress lines through the scrolling print line
// (its own column and top row, the attribute passed per line), and numbers
// written at fixed places in the bright attribute without moving the cursor.
#include <cstdint>
#include <string>

#include "catalog/print_line.h"
#include "platform/machine.h"

namespace korven::postshft {

// A number's digits (a minus sign in front when negative) right-justified in
// seven columns; a longer number keeps all its digits.
std::string Field7(int64_t value);
// The same appended to out.
void AppendField7(std::string& out, int64_t value);

class Screen {
 public:
  explicit Screen(pc::Machine& m) : m_(m) {}

  // The text attribute of fg on bg, and the bright one: fg + 8 when fg is
  // below 8, else the text attribute itself.
  void SetColours(int fg, int bg);
  int TextAttr() const { return text_; }
  int BrightAttr() const { return bright_; }

  // Output lines at the output row and column; an empty text only moves on.
  void Line(const std::string& text) { PrintScrollLine(m_, line_, text, text_); }
  void BrightLine(const std::string& text) { PrintScrollLine(m_, line_, text, bright_); }

  // Fixed places, bright: a number in seven columns, or its digits alone.
  void Number7(int row, int col, int64_t value);
  void Digits(int row, int col, int64_t value);

  PrintLine& Output() { return line_; }

 private:
  pc::Machine& m_;
  PrintLine line_{print_line::kPostshft};
  int text_ = 0x07, bright_ = 0x0F;
};

}  // namespace korven::postshft
