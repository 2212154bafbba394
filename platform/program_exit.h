#pragma once
// A routine that ends the program (the missing-file stop, an orderly stop)
// throws ProgramExit; the program's entry catches it and returns the code.
// Files close on the way out through their destructors.

namespace pc {

struct ProgramExit {
  int code = 0;
};

// Thrown when a program waits for a key and its input has ended
// (no terminal, standard input exhausted, or a test's key script used up).
struct InputEnded {};

// Thrown when a value does not fit the integer it must be stored in.
struct NumberOverflow {
  double value = 0;
};

}  // namespace pc
