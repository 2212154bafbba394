#pragma once
// The lines of KORVEN.CFG that a start-up has read, kept by number, and their
// values in the form the line table gives each line. A line that was not read
// (the file ended first, or the stop rule came first) has the value of an
// empty line: 0, false, "". Asking for a line in a form the table does not
// give it is a fault in the calling program (std::logic_error).
#include <cstdint>
#include <string>
#include <vector>

#include "lib/config_lines.h"

namespace pc {
class Machine;
}

namespace korven {

class Config {
 public:
  // file and program name the stops; without a machine, an integer that does
  // not fit 16 bits throws pc::NumberOverflow instead of stopping.
  Config(pc::Machine* m, std::string file, std::string program);

  void Keep(int number, std::string text);
  bool Has(int number) const;
  int LinesRead() const { return int(lines_.size()); }
  const std::string& file() const { return file_; }
  const std::string& program() const { return program_; }

  // The line as read, whatever its form.
  const std::string& Text(int number) const;

  // A value outside -32768..32767 after rounding is an orderly stop that
  // names the file, the line and the value.
  int16_t Integer(int number) const;
  float Real(int number) const;
  bool Flag(int number) const;
  bool ExactT(int number) const;
  bool ExactF(int number) const;
  const std::string& Prefix(int number) const;
  const std::string& Path(int number) const;
  // The directory prefixes, each trimmed; an empty line gives none.
  std::vector<std::string> List(int number) const;
  // The first character; a blank when the line is empty.
  char FirstChar(int number) const;

 private:
  const std::string& Checked(int number, LineForm form) const;

  pc::Machine* m_;
  std::string file_, program_;
  std::vector<std::string> lines_;  // line n at n - 1
};

}  // namespace korven
