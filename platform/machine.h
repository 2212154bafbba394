#pragma once
// One emulated PC per program run: memory, BIOS, keyboard, console, DOS,
// clock, speaker, printer and command interpreter. Executables bind it to
// the terminal (or to pipes); tests make one with scripted keys, a fixed
// clock and no terminal.
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/printer.h"
#include "platform/program_exit.h"
#include "platform/shell.h"
#include "platform/speaker.h"

namespace pc {

struct MachineOptions {
  bool mono = false;
  std::optional<DateTime> clock;  // fixed clock; nullopt follows the system clock
  DosOptions dos;
  std::string printer;            // KORVEN_PRINTER; empty = LPT1.TXT in the current directory
  std::string suiteBinDir;        // where COLAT and the other suite programs are
  // Everything from the environment (KORVEN_* settings, working directory).
  static MachineOptions fromEnvironment();
};

class Machine {
 public:
  explicit Machine(MachineOptions options);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Memory mem;
  Bios bios{mem};
  Keyboard kbd{mem};
  Clock clock;
  Speaker speaker{clock};
  Console con{mem, bios, kbd, speaker};
  Dos dos;
  Printer printer;
  Shell shell;
  Graphics graphics;  // the 640 x 350 screen, saved as a picture

  // Byte-stream programs read and write these (standard input and output).
  std::istream* in = &std::cin;
  std::ostream* out = &std::cout;
  std::ostream* err = &std::cerr;

  void attachDisplay(std::unique_ptr<Display> d);
  Display* display() const { return display_.get(); }
  void setKeys(std::unique_ptr<KeySource> src) { kbd.setSource(std::move(src)); }
  // Throws ProgramExit.
  [[noreturn]] void exit(int code);

  // Without a terminal the final screen goes to standard output. A program
  // that clears the screen once its last key is read holds the screen as it
  // stood while it waited, which is what a person would have seen.
  void holdFinalScreen();
  // Lines for the operator once the program has ended, never on its screen:
  // below it once the terminal is given back, on standard error without one.
  std::vector<std::string> afterwards;
  // The held screen, else the screen now: 25 lines of UTF-8.
  std::string finalScreenText() const;

 private:
  std::unique_ptr<Display> display_;
  std::optional<std::string> heldScreen_;
};

using ProgramFn = int (*)(Machine&, const std::vector<std::string>&);

// Runs a program in-process: ProgramExit gives its code; an ended input the
// message on err and status 3; a FileFault an orderly stop on the screen.
int runProgram(Machine& m, ProgramFn fn, const std::vector<std::string>& args);

}  // namespace pc
