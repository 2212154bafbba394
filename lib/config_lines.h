#pragma once
// The line table of KORVEN.CFG: every line that a program of the suite reads,
// the form its value takes, and the programs that use it. A setting is known
// only by its line number.
#include <span>
#include <string_view>

namespace korven {

enum class LineForm {
  Integer,    // the number at the start of the line, rounded halves to even, 16 bits
  Real,       // the same number as a single-precision real
  Flag,       // true when the line, trimmed and upper-cased, is "T"
  ExactT,     // true only when the line is exactly "T"
  ExactF,     // true only when the line is exactly "F"
  Prefix,     // a directory prefix, file names appended by plain concatenation
  Path,       // a complete file name
  List,       // ";"-separated directory prefixes, each trimmed
  FirstChar,  // the first character of the line
  Text,       // kept as typed, never interpreted
};

struct ConfigLine {
  int number;
  LineForm form;
  std::string_view name;     // the setting's name; empty where it has none
  std::string_view readers;  // the programs that use the line, blank-separated
};

// The readers of the lines that every program reading the file uses.
inline constexpr std::string_view kAllReaders = "*";

std::span<const ConfigLine> ConfigLineTable();
// The table's entry for a line; nullptr for a line that no program reads.
const ConfigLine* FindConfigLine(int number);
// Does program (its upper-case name) use the line?
bool LineUsedBy(const ConfigLine& line, std::string_view program);

}  // namespace korven
