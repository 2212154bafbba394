#pragma once
// The real terminal: the active text page drawn on it and keys read from it.
// ncursesw's terminal description serves set-up and key sequences; the
// screen is our own cell grid, flushed by changed ranges, every code page 437
// byte drawn as its glyph, so no byte from a data file reaches the terminal as
// a control sequence. No alternate screen: the last screen stays after the
// program ends, and the terminal's modes are restored on every way out,
// signals included.
#include <memory>
#include <string>

#include "platform/keyboard.h"

namespace pc {

class Memory;
class Bios;

class Display {
 public:
  virtual ~Display() = default;
  // Draws what changed on the active page; without force, at most a few
  // dozen times a second (fast output is never held up by the terminal).
  virtual void refresh(bool force) = 0;
  virtual void bell() = 0;
  virtual void suspend() = 0;  // hand the terminal to a child program
  virtual void resume() = 0;   // take it back and repaint everything
  virtual void finish() = 0;   // final draw, modes restored, cursor below the screen
};

struct Terminal {
  std::unique_ptr<Display> display;
  std::unique_ptr<KeySource> keys;
};

// Opens the process's terminal (standard input and output must be one).
// On failure (no terminal, one smaller than 80 x 25) returns an empty
// Terminal and puts the reason in error.
Terminal openTerminal(Memory& mem, Bios& bios, std::string& error);
// The same on given descriptors (a pseudo-terminal in tests).
Terminal openTerminalOn(int inFd, int outFd, Memory& mem, Bios& bios, std::string& error);

// Keys from a byte stream that is not a terminal (standard input of a batch
// run): the fixed table of xterm sequences, whatever TERM says; CR, LF or
// CR LF is one Enter.
std::unique_ptr<KeySource> makePipeKeys(int fd);

}  // namespace pc
