#pragma once
// Each program's parameters of the common start-up, one declarative row per
// program that reads KORVEN.CFG. What a row cannot say (checks that come
// later, version tests, a title bar of the program's own) the program does
// itself; `checks` and `version` record what it has to do.
#include <span>
#include <string_view>

#include "lib/config_reader.h"
#include "platform/dos.h"

namespace korven {

enum class ConfigCheck {
  Require,    // the standard missing-file stop when KORVEN.CFG is missing
  Optional,   // a missing KORVEN.CFG skips the reading (the program's defaults hold)
  ByProgram,  // the program tests for the file itself, with its own stop
};

enum class Colours {
  Plain,      // line 15 sets the colours from lines 14 and 15
  Border,     // and the border colour to line 15
  ByProgram,  // line 15 does nothing here: the program sets its colours (and clears) itself
};

enum class TitleMode {
  None,         // no title bar
  ProgramName,  // TitleBar with the program's name when line 117 is read
  Text,         // TitleBar with titleText when line 117 is read
  Own,          // the program draws a bar of its own
};

// The cursor beyond the shape set from lines 46 and 47 (programs that read them).
enum class CursorExtra {
  None,
  ShowAtLine47,       // made visible with the shape
  Row12ShowAtLine47,  // moved to row 12, column 1 and made visible with the shape
  Row3ShowAtLine15,   // moved to row 3, column 1 and made visible after the clear
};

struct StartupRow {
  std::string_view name = {};
  ConfigCheck config = ConfigCheck::Require;
  std::string_view requireBefore = {};   // RequireFile before KORVEN.CFG is looked for
  std::string_view requireBetween = {};  // RequireFile after KORVEN.CFG is found, before it is opened
  pc::Share open = pc::Share::Shared;
  StopRule lines = FixedCount(117);
  bool fold = false;  // line 14 above 7 is lowered by 8
  Colours colours = Colours::Plain;
  bool clear = true;
  TitleMode title = TitleMode::ProgramName;
  std::string_view titleText = {};
  CursorExtra cursor = CursorExtra::None;
  std::string_view checks = {};   // the program's own checks after the configuration
  std::string_view version = {};  // files whose record 1 must hold FormatVersion 512
};

// Opening a file "unshared": no other program may open it meanwhile.
inline constexpr pc::Share kUnshared = pc::Share::Exclusive;

std::span<const StartupRow> StartupRows();
// The row of a program (its upper-case name); std::out_of_range when none.
const StartupRow& StartupRowFor(std::string_view program);

}  // namespace korven
