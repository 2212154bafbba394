#pragma once
// The terminal's raw mode, and the promise to give the terminal back as it
// was on every way out: a normal end, exit(), or a terminating signal.
#include <string>
#include <termios.h>

namespace pc {

class RawMode {
 public:
  RawMode() = default;
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;
  ~RawMode() { close(); }

  // Raw mode on fd; `farewell` is written to the terminal before its modes
  // come back when the program ends abnormally. False when fd's modes
  // cannot be read or set.
  bool open(int fd, const std::string& farewell, std::string& error);
  void cooked();  // the saved modes, for a child program
  void raw();     // raw again after cooked()
  void close();   // the saved modes, for good; signal handling as before

  // True once after the terminal changed size.
  static bool takeResized();

 private:
  bool open_ = false;
};

}  // namespace pc
