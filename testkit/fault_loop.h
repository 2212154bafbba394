#pragma once
// The fault loop: proof that a program which rewrites or replaces files loses
// nothing when a file operation fails. The program runs once on a fresh
// board without faults, which gives the new version of every watched file and
// the number of faultable operations the run does (writes, flushes, creates,
// deletes, renames and replaces: Dos::failAt). Then, for N = 1 up to that
// number, it runs again on a fresh board with the Nth operation failing, and
// after each of those runs:
//   - every watched file is byte for byte as it was before or the complete
//     new version (a missing file counts as a version of its own);
//   - the screen names what failed: the last part of one of the DOS names the
//     failed operation was given (Dos::faultedNames), in any case; for a
//     program that writes standard output instead of a screen, that output;
//   - the exit status is `status` (1, unless the program's rules name another),
//     or the one statusWhenNamed gives for the file that the fault hit.
// With nextRunCompletes (a program whose next run completes an interrupted
// job first), a run without faults follows each failed run on its board, and
// every watched file must then be the new version. A watched file named in
// changedInPlace (one the program changes record by record, as files that live
// nodes share are) may then also stand part-way after the failed run.
//
// Use, in a program's test:
//   testkit::FaultLoop loop;
//   loop.setUp = [](const testkit::Board& b) { b.write("USERS", users); b.config(...); };
//   loop.program = run_flagswep;
//   loop.args = {"..."};
//   loop.keys = "Y{Enter}";
//   loop.watched = {"USERS", "USERS.IND"};
//   testkit::ExpectFaultLoopHolds(loop);
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "testkit/board.h"

namespace testkit {

struct FaultLoop {
  std::function<void(const Board&)> setUp;  // the fixture, written on each fresh board
  pc::ProgramFn program = nullptr;
  std::vector<std::string> args;
  std::string keys;                  // the same script for every run
  std::vector<std::string> watched;  // host files by their names on the board
  int status = 1;                    // of a run that a fault stopped
  // A status the program's rules name for a failure on one file, by the last
  // part of its DOS name, upper case ("PKTTIDY.DAT").
  std::map<std::string, int> statusWhenNamed;
  bool nextRunCompletes = false;
  std::vector<std::string> changedInPlace;  // with nextRunCompletes, by their names on the board
};

struct FaultLoopResult {
  int operations = 0;                 // faultable operations of the run without faults
  std::vector<std::string> problems;  // one line each, naming N
};

FaultLoopResult runFaultLoop(const FaultLoop& loop);

// Every problem of the loop is a test failure; so is a fixture on which the
// run without faults changes none of the watched files.
inline void ExpectFaultLoopHolds(const FaultLoop& loop) {
  const FaultLoopResult r = runFaultLoop(loop);
  for (const std::string& p : r.problems) ADD_FAILURE() << p;
}

}  // namespace testkit
