#pragma once
// The language runtime's console, which the programs print through: one
// cursor (the BIOS cursor of the active page), the current colours, printing
// of text and numbers with print zones, whole-screen scrolling, prompts read
// up to Enter, and one-key reads.
//
// The rules, decided once for every program:
//  - Writing column 80 does not move the cursor on; the wrap waits. The next
//    character goes to column 1 of the next row; a line end while the wrap
//    waits advances one row only. A locate or a clear cancels the wait.
//    (In immediate-wrap mode, used for the outside screen kit, writing column
//    80 wraps at once, so a line end after a full row leaves a blank row.)
//  - A line end on row 25, or a character written while the wrap waits at the
//    end of row 25, scrolls rows 1-25 up by one; the new row 25 is blanks in
//    the current colours. The title bar scrolls away with everything else.
//  - A line end writes nothing; every byte printed shows as its glyph, except
//    character 7, which sounds the bell and writes nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bios.h"
#include "platform/keyboard.h"

namespace pc {

class Speaker;

enum class ItemKind { Number, Text };

class Console {
 public:
  Console(Memory& mem, Bios& bios, Keyboard& kbd, Speaker& speaker)
      : mem_(mem), bios_(bios), kbd_(kbd), speaker_(speaker) {}

  // Colours as the programs give them: fg 0-31 (16-31 blink), bg 0-15
  // (8-15 sets bit 7). A negative value keeps the current one.
  void color(int fg, int bg = -1);
  void border(int c) { border_ = c; }
  int borderColor() const { return border_; }
  uint8_t attr() const { return attr_; }
  int fg() const { return fg_; }
  int bg() const { return bg_; }

  void cls();
  // 1-based; nullopt keeps the row or column.
  void locate(std::optional<int> row, std::optional<int> col);
  void showCursor(bool visible);
  void cursorShape(int start, int stop);
  int row() const;  // 1-based
  int col() const;

  void print(const std::string& text);
  void newline();
  void printLine(const std::string& text) { print(text); newline(); }
  // A number as an item of a line: sign place, digits, one blank.
  void printItem(int64_t v);
  void printItem(float v);
  // Moves to the next 14-column print zone (from column 71 on: a line end).
  void zone();
  void beep();

  // A prompt read up to Enter: shows the prompt, echoes what is typed, and
  // returns the items (count given by kinds). A wrong number of items or a
  // non-number where a number is asked shows a notice and asks again. With
  // keepCursor the cursor stays after the echoed reply; otherwise the line ends.
  std::vector<std::string> input(const std::string& prompt, const std::vector<ItemKind>& kinds,
                                 bool keepCursor = false);
  std::string inputText(const std::string& prompt, bool keepCursor = false);
  double inputNumber(const std::string& prompt, bool keepCursor = false);

  // One keystroke, no echo: one character, or 0 and the scan code.
  std::string readKeyChars();
  bool keyWaiting() { return kbd_.keyWaiting(); }

  void setImmediateWrap(bool on) { immediateWrap_ = on; }

  // The notice before a prompt asks again.
  static constexpr const char* kRedoNotice = "?Redo from start";

 private:
  void putChar(uint8_t ch);
  // Prints the start of text (no bell in it) that fits on the cursor's row;
  // returns how many characters it took.
  std::size_t printRun(std::string_view text);
  void lineFeed();
  void scrollScreen();
  uint8_t page() const;
  void setPos(int row0, int col0);
  bool wrapPending() const;
  std::string readReply();

  Memory& mem_;
  Bios& bios_;
  Keyboard& kbd_;
  Speaker& speaker_;
  int fg_ = 7, bg_ = 0, border_ = 0;
  uint8_t attr_ = 0x07;
  bool immediateWrap_ = false;
  bool wrap_ = false;
  int wrapRow_ = -1;
  std::vector<std::pair<int, int>> echo_;  // cells of the reply being typed
};

}  // namespace pc
