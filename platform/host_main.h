#pragma once
// The executables' entry: binds a program to the real terminal, or without
// one to standard input and output (keys decoded from standard input; the
// final screen written to standard output as 25 lines of UTF-8).
#include "platform/machine.h"

namespace pc {

enum class ProgramKind {
  Screen,  // an ordinary program with a screen and keys
  Stream,  // its standard output is data: no screen, no keys, no final screen
};

int hostMain(int argc, char** argv, ProgramFn fn, ProgramKind kind);

}  // namespace pc
