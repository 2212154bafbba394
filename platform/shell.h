#pragma once
// The command interpreter. A command line names a program and its arguments,
// split at blanks; "> NUL" (or ">NUL", also glued to the last argument) sends
// the program's output nowhere. The program is found among the suite's own
// executables first (lower-case names in the suite's bin directory), then on
// PATH, never in the current directory, and is run with an argument vector,
// never through a shell, so no file name can change what runs. The child runs
// in the current DOS directory with the drive settings of this machine, gets
// the terminal while it runs, and the screen is repainted when it returns.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

class Dos;

struct CommandLine {
  std::string program;             // as written ("COLAT")
  std::vector<std::string> args;   // as written
  bool outputToNul = false;
};

// Splits a command line as the interpreter does.
CommandLine parseCommandLine(std::string_view line);

class Shell {
 public:
  Shell(Dos& dos, std::string suiteBinDir) : dos_(dos), binDir_(std::move(suiteBinDir)) {}

  // Runs the command and waits for it. Returns false when the program was
  // not found (nothing ran); status then holds 127. Otherwise the child's
  // exit status (or 128 + signal). With errors given, the child's standard
  // error is kept there (its first 4 KiB) instead of reaching the screen, so
  // a caller can show why the program failed.
  bool run(std::string_view commandLine, int& status, std::string* errors = nullptr);
  // Runs the command lines at once and waits for them all; for each, whether
  // its program was found and ran, and its status as run() gives it. The
  // hooks surround the lot once (not at all when no program was found).
  // meanwhile, when given, is called once the children are started (or
  // when none could be), before they are waited for; what it throws comes
  // out once they have ended.
  std::vector<bool> runTogether(const std::vector<std::string_view>& commandLines,
                                std::vector<int>& statuses,
                                const std::function<void()>& meanwhile = {});
  // Where a program name leads (empty when not found).
  std::string locate(const std::string& program) const;
  const std::string& binDir() const { return binDir_; }

  std::function<void()> beforeChild;  // hand the terminal over
  std::function<void()> afterChild;   // take it back, repaint
  // Where the child's standard output and error go when there is no terminal
  // (-1: inherited). Tests set them so that children do not write into the
  // test's own output.
  int childStdout = -1;
  // The child's standard input: a blank source by default so a child never
  // eats the parent's piped keys.
  bool childGetsTerminal = false;
  // Settings ("NAME=value") added to the environment of the children run
  // while they are set.
  std::vector<std::string> childSettings;

 private:
  Dos& dos_;
  std::string binDir_;
};

// The suite's bin directory: KORVEN_BIN_DIR when set, else the directory of
// the running executable.
std::string defaultSuiteBinDir();

// The executable file a bare program name names on PATH, or "". Only
// absolute PATH entries count: an empty or relative one would be the
// current directory, where a board's own files lie.
std::string findOnPath(const std::string& name);

}  // namespace pc
