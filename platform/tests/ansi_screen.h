#pragma once
// A small model of an xterm-like terminal, for checking what the presenter
// writes: it understands only the sequences the presenter may send, and
// reports anything else (a stray control byte above all) as an error.
#include <string>
#include <string_view>
#include <vector>

namespace pc::testing {

struct AnsiCell {
  char32_t cp = U' ';
  int fg = 7, bg = 0;  // ANSI colour numbers, 8-15 bright
  bool bold = false, blink = false;
};

class AnsiScreen {
 public:
  AnsiScreen(int rows, int cols);

  // Interprets terminal output; false (and error set) on anything unexpected.
  bool feed(std::string_view bytes);

  const AnsiCell& at(int row, int col) const { return cells_[row * cols_ + col]; }
  std::string rowText(int row) const;  // UTF-8, trailing blanks kept

  std::string error;
  int row = 0, col = 0;
  bool cursorVisible = true;
  int cursorStyle = -1;  // the last DECSCUSR value (2 block, 4 underline); -1 none yet
  int bells = 0, clears = 0;

 private:
  bool fail(std::string why);
  bool sequence(std::string_view params, char final);
  void put(char32_t cp);
  void lineFeed();

  int rows_, cols_;
  std::vector<AnsiCell> cells_;
  AnsiCell pen_;
  std::string pending_;  // an escape sequence or UTF-8 character not complete yet
};

}  // namespace pc::testing
