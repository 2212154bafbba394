/*
 * Sets colours and cursor shapes, draws a title bar and gives its callers one common way to stop,
 * through the machine's console, BIOS and speaker. What it remembers between calls is a cursor
 * shape: SaveCursorShape has to run before the cursor is changed if RestoreCursor, and so Halt, is
 * to bring the old shape back. A failed file check ends in Halt, which doesn't return.
 */
#include "compilers/console_unit.h"

#include "platform/machine.h"

namespace korven::console_unit {

namespace {
constexpr uint8_t kHiddenLine = 32;
constexpr int kScreenColumns = 80;
constexpr std::size_t kMostName = 64, kMostProgram = 8;
constexpr int kStopRow = 12;
}  // namespace

ConsoleUnit::ConsoleUnit(pc::Machine& m) : m_(m) { m_.con.setImmediateWrap(true); }

void ConsoleUnit::ErrorBeep() {
  m_.speaker.tone(420, 0.015);
  m_.speaker.tone(1020, 0.025);
  m_.speaker.tone(400, 0.015);
}

void ConsoleUnit::SetColors(uint8_t fg, uint8_t bg) {
  // Bits above the blink bit, 16, are dropped: 40 becomes 24, which is colour 8 blinking.
  m_.con.color(fg >= 16 ? (fg & 15) | 16 : fg, bg & 7);
}

void ConsoleUnit::SetCursorShape(uint8_t start, uint8_t end) { m_.bios.setCursorShape(start, end); }

void ConsoleUnit::SetCursorVisible(bool on, uint8_t start, uint8_t end) {
  if (on) {
    SetCursorShape(start, end);
  } else {
    SetCursorShape(kHiddenLine, kHiddenLine);
  }
}

void ConsoleUnit::SaveCursorShape() {
  const pc::CursorInfo c = m_.bios.cursor(m_.bios.mode().page);
  Shape s{c.startLine, c.endLine};
  const bool colourShape = (s.start == 0 && s.end == 0x67) || (s.start == 6 && s.end == 7);
  if (IsMonoMode() && colourShape) s = Shape{11, 12};
  saved_ = s;
}

bool ConsoleUnit::IsMonoMode() const { return m_.bios.mode().mode == 7; }

void ConsoleUnit::RestoreCursor() {
  if (!saved_) return;
  SetCursorVisible(true, 1, 1);
  SetCursorShape(saved_->start, saved_->end);
}

void ConsoleUnit::DrawTitleBar(const std::string& name, uint8_t c1, uint8_t c2) {
  // The cut to 64 keeps the unsigned 78 - size below from going under zero; a 10-letter name
  // starts at column 34.
  const std::string text = name.substr(0, kMostName);
  SetColors(c2, c2);
  m_.con.locate(1, 1);
  m_.con.print(std::string(kScreenColumns, ' '));
  SetColors(c2, c1);
  // The 80 blanks wrapped the cursor off row 1, so it has to be set there again.
  m_.con.locate(1, int(78 - text.size()) / 2);
  m_.con.print(" " + text + " ");
}

void ConsoleUnit::RequireFileOrHalt(const std::string& name, const std::string& program) {
  if (FileFound(m_, name)) return;
  m_.con.locate(kStopRow, 1);
  Halt({"File " + name + " wasn't found!  " + program.substr(0, kMostProgram) + " terminated."},
       1);
}

void ConsoleUnit::Halt(const std::vector<std::string>& lines, int exitCode) {
  ErrorBeep();
  for (const std::string& line : lines) m_.con.printLine(line);
  RestoreCursor();
  m_.exit(exitCode);
}

}  // namespace korven::console_unit
