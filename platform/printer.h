#pragma once
// The printer. Output goes to the file that KORVEN_PRINTER names (appended),
// or through a pipe to the program that "|command args" names (run with an
// argument vector, never a shell, and found on PATH as the command
// interpreter finds programs); by default to LPT1.TXT in the current
// directory. A printer that cannot be reached, or whose program has gone,
// takes no more output and never stops the program.
#include <string>

namespace pc {

class Printer {
 public:
  Printer(std::string setting, std::string defaultFile)
      : setting_(std::move(setting)), defaultFile_(std::move(defaultFile)) {}
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Writes bytes as they are (a line end is CR LF, written by printLine).
  void write(const std::string& bytes);
  void printLine(const std::string& line) { write(line + "\r\n"); }
  void close();
  // The Linux file that receives output, empty for a pipe.
  std::string targetFile() const;

 private:
  bool open();
  bool openPipe();
  std::string setting_, defaultFile_;
  int out_ = -1;
  int pipePid_ = -1;
  bool failed_ = false;
};

}  // namespace pc
