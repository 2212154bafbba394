#pragma once
// The renumbering's screen: progress lines through the scrolling print line
// (its own column and top row, the attribute passed per line), and numbers
// written at fixed places in the bright attribute without moving the cursor.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
  // The same noted, and printed by Show() with the others noted since. A
  // pass notes its numbers for each record and shows them before each of
  // its file operations, stops and lines: nobody sees the screen in between
  // (a draw comes only on a file operation or a change of the screen). Of
  // the numbers noted at one place only the last is printed, where it covers
  // the cells of the ones before it, so the screen is as printing each in
  // turn leaves it.
  void NoteNumber7(int row, int col, int64_t value) { Note(row, col, true, value); }
  void NoteDigits(int row, int col, int64_t value) { Note(row, col, false, value); }
  void Show();

  PrintLine& Output() { return line_; }

 private:
  struct Noted {
    int row, col;
    bool field7;
    int64_t value;
    int width;
  };
  void Note(int row, int col, bool field7, int64_t value);
  void Print(const Noted& noted);

  std::vector<Noted> noted_;
  pc::Machine& m_;
  PrintLine line_{print_line::kPostshft};
  int text_ = 0x07, bright_ = 0x0F;
};

}  // namespace korven::postshft
