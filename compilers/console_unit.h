#pragma once
// The console helper unit: the small screen, cursor and stop routines that
// the prompt-text compiler and the call-share program use in place of the
// shared library. It works on the console in the outside screen kit's way:
// writing column 80 wraps at once, so a line end after a full row leaves a
// blank row. Its string and file routines are in console_unit_strings.h and
// console_unit_files.h.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compilers/console_unit_files.h"
#include "compilers/console_unit_strings.h"

namespace pc {
class Machine;
}

namespace korven::console_unit {

class ConsoleUnit {
 public:
  // Puts the console into the kit's immediate-wrap mode.
  explicit ConsoleUnit(pc::Machine& m);

  pc::Machine& machine() { return m_; }

  // 420 Hz for 15 ms, 1020 Hz for 25 ms, 400 Hz for 15 ms.
  void ErrorBeep();
  // Text colour fg (16 or more: fg AND 15, blinking) on background bg AND 7.
  void SetColors(uint8_t fg, uint8_t bg);
  void SetCursorShape(uint8_t start, uint8_t end);
  // Off is the shape 32, 32, which hides the cursor.
  void SetCursorVisible(bool on, uint8_t start, uint8_t end);
  // Remembers the shape in force; on a monochrome display the shapes 0/103
  // and 6/7 are remembered as 11/12.
  void SaveCursorShape();
  bool IsMonoMode() const;
  // Shows the remembered shape. Before anything is remembered the cursor has
  // not been touched, so it is left as it is.
  void RestoreCursor();
  // Row 1 in colour c2, then " " + name + " " in colour c2 on colour c1 from
  // column (78 - length) / 2, through console output; those colours stay set.
  void DrawTitleBar(const std::string& name, uint8_t c1, uint8_t c2);

  // Returns when FileFound(name); otherwise "File <name> wasn't found!
  // <program> terminated." at row 12 and exit code 1.
  void RequireFileOrHalt(const std::string& name, const std::string& program);
  // source copied to target in 65,535-byte blocks. The new target replaces
  // the old one only when complete. A target that cannot be replaced (held
  // by a running node) stops with "I can't update <target>!" and exit code
  // 2, nothing written to it; so does a failed write, with its reason. A
  // source that cannot be read stops with exit code 1. A target that is the
  // source itself is left as it is.
  void CopyFileOrHalt(const std::string& source, const std::string& target);

  // The unit's stop: the error sound, the lines, the cursor restored, exit.
  [[noreturn]] void Halt(const std::vector<std::string>& lines, int exitCode);

 private:
  struct Shape {
    uint8_t start, end;
  };
  pc::Machine& m_;
  std::optional<Shape> saved_;
};

}  // namespace korven::console_unit
