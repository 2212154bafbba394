#include "platform/shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/dos.h"
#include "testkit/board.h"

namespace {

using pc::CommandLine;
using pc::parseCommandLine;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // Copied into a string before setenv, because the pointer getenv returned may not outlive the
    // change.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // Unset and empty are different states, so a variable that did not exist is removed again
    // rather than set to "".
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

// The redirection is recognised glued to an argument, apart from NUL, in lower case and before
// further arguments: "/+1,12/Q>NUL" leaves "/+1,12/Q" and sets the flag. A ">" towards any other
// name stays an ordinary argument.
TEST(ParseCommandLine, SplitsAtBlanksAndTakesOutputToNul) {
  using V = std::vector<std::string>;
  struct Case {
    const char* line;
    std::string program;
    V args;
    bool toNul;
  } cases[] = {
      {"COLAT DIR.TMP DIRSRT.TMP /L24 /-19,6 /+1,12 /Q", "COLAT", V{"DIR.TMP", "DIRSRT.TMP", "/L24", "/-19,6", "/+1,12", "/Q"}, false},
      {"COLAT TEMPDIR.$$1 TEMPDIR.$$2 /+1,12/Q>NUL", "COLAT", V{"TEMPDIR.$$1", "TEMPDIR.$$2", "/+1,12/Q"}, true},
      {"  TRX  ", "TRX", V{}, false},
      {"COLAT A B > NUL", "COLAT", V{"A", "B"}, true},
      {"COLAT A >nul B", "COLAT", V{"A", "B"}, true},
      {"COLAT\tA", "COLAT", V{"A"}, false},
      {"COLAT A > FILE", "COLAT", V{"A", ">", "FILE"}, false},
      {"", "", V{}, false},
  };
  for (const auto& k : cases) {
    const CommandLine cl = parseCommandLine(k.line);
    EXPECT_EQ(cl.program, k.program) << k.line;
    EXPECT_EQ(cl.args, k.args) << k.line;
    EXPECT_EQ(cl.outputToNul, k.toNul) << k.line;
  }
}

// A board with the suite's bin directory, a directory on PATH, and a
// program in each that reports what it was given.
class ShellTest : public ::testing::Test {
 protected:
  ShellTest()
      : dos(pc::DosOptions{{{'C', board.path("work")}}, board.path("work")}),
        path("PATH", board.path("path") + "::.:relative"),
        shell(dos, board.path("bin")) {
    board.mkdir("work/SUB");
    program("path/echoargs",
            "pwd\n"
            "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
            "printf 'C=%s\\n' \"$KORVEN_DRIVE_C\"\n"
            "if read line; then echo \"stdin:$line\"; else echo 'stdin:none'; fi\n"
            "exit 7\n");
    program("path/TRX", "exit 0\n");
    program("path/colat", "exit 1\n");
    program("bin/colat", "exit 0\n");
    program("path/killed", "kill -TERM $$\n");
    program("path/complain", "echo out; echo 'no room' >&2; echo 'at all' >&2; exit 2\n");
    program("work/local", "exit 0\n");
    board.write("path/plain", "not a program");
    outFd = ::open(board.path("out.txt").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    shell.childStdout = outFd;
  }
  ~ShellTest() override { ::close(outFd); }

  void program(const std::string& name, const std::string& body) {
    board.write(name, "#!/bin/sh\n" + body);
    chmod(board.path(name).c_str(), 0755);
  }
  std::string output() const { return board.read("out.txt"); }

  // Declaration order matters: dos, path and shell are built from the board's paths, and shell
  // also takes dos, so the board must be built first and destroyed last.
  testkit::Board board;
  pc::Dos dos;
  ScopedEnv path;
  pc::Shell shell;
  int outFd = -1;
};

TEST_F(ShellTest, ProgramsAreFoundInTheSuiteFirstThenOnPathNeverHere) {
  EXPECT_EQ(shell.locate("COLAT"), board.path("bin/colat"));
  EXPECT_EQ(shell.locate("colat.exe"), board.path("bin/colat"));
  EXPECT_EQ(shell.locate("TRX"), board.path("path/TRX"));  // as written
  EXPECT_EQ(shell.locate("EchoArgs.COM"), board.path("path/echoargs"));
  // Neither the DOS directory nor the process's, whatever PATH says.
  const std::string before = std::filesystem::current_path().string();
  ASSERT_EQ(::chdir(board.path("work").c_str()), 0);
  // An executable work/local is in the current directory at this point, and PATH has entries that
  // mean that directory, yet the name must stay unfound.
  EXPECT_EQ(shell.locate("LOCAL"), "");
  ASSERT_EQ(::chdir(before.c_str()), 0);
  EXPECT_EQ(shell.locate("PLAIN"), "");  // not executable
  // A name with a drive or directory part gives nothing, although drive C is the work directory
  // and does hold this script.
  EXPECT_EQ(shell.locate("C:\\LOCAL"), "");
  EXPECT_EQ(shell.locate("../path/trx"), "");
  EXPECT_EQ(shell.locate(""), "");
}

// No shell may interpret the words: "$$" does not become a process number, "*.*" is not expanded,
// the backquotes run nothing, and ";" and the quotes arrive as text. The child starts in the DOS
// current directory, SUB, while KORVEN_DRIVE_C still names the root of the drive.
TEST_F(ShellTest, ArgumentsArriveLiterallyInTheDosDirectory) {
  ASSERT_EQ(dos.changeDir("SUB"), 0);
  int status = -1;
  ASSERT_TRUE(shell.run("ECHOARGS $$$$$$$$.TMP TEMPDIR.$$1 *.* `id` ;exit \"q\"", status));
  EXPECT_EQ(status, 7);
  EXPECT_EQ(output(), board.path("work/SUB") +
                          "\n[$$$$$$$$.TMP]\n[TEMPDIR.$$1]\n[*.*]\n[`id`]\n[;exit]\n[\"q\"]\n"
                          "C=" + board.path("work") + "\nstdin:none\n");
}

TEST_F(ShellTest, OutputToNulAndTheTerminalForTheChild) {
  int status = -1;
  ASSERT_TRUE(shell.run("ECHOARGS HIDDEN>NUL", status));
  EXPECT_EQ(output(), "");

  // Keys waiting on our input reach the child only when it gets the terminal.
  int keys[2];
  // A pipe stands in for the keyboard. Its write end is closed after the 12 bytes, so a reader
  // meets the end of input instead of waiting.
  ASSERT_EQ(::pipe(keys), 0);
  ASSERT_EQ(::write(keys[1], "typed\nagain\n", 12), 12);
  ::close(keys[1]);
  const int savedIn = ::dup(0);
  ::dup2(keys[0], 0);
  ::close(keys[0]);
  // Had this first child read the pipe, the two waiting lines would have served both runs and
  // "stdin:none" would never appear.
  shell.run("ECHOARGS", status);
  shell.childGetsTerminal = true;
  shell.run("ECHOARGS", status);
  ::dup2(savedIn, 0);
  ::close(savedIn);
  const std::string out = output();
  EXPECT_NE(out.find("stdin:none"), std::string::npos);
  EXPECT_NE(out.find("stdin:typed"), std::string::npos);
}

TEST_F(ShellTest, StatusIsTheExitCodeOrTheSignalAndHooksSurroundTheChild) {
  std::string events;
  shell.beforeChild = [&] { events += "before "; };
  shell.afterChild = [&] { events += "after "; };
  int status = -1;
  EXPECT_TRUE(shell.run("COLAT", status));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(shell.run("KILLED", status));
  // A child ended by a signal reports 128 plus the signal's number, so SIGTERM, 15, gives 143.
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(events, "before after before after ");
  // A program that is not found makes run return false with status 127, and neither hook is
  // called.
  EXPECT_FALSE(shell.run("NOSUCH A B", status));
  EXPECT_EQ(status, 127);
  EXPECT_FALSE(shell.run("", status));
  EXPECT_EQ(events, "before after before after ");  // nothing ran
}

// While a child runs the program ignores interrupts, as system() does; the
// child has them as the program had them before: taken by default, or
// ignored still where the program ignored them.
TEST_F(ShellTest, AChildHasTheInterruptsTheProgramHad) {
  program("bin/interrupted", "kill -INT $$\nexit 7\n");
  int status = -1;
  EXPECT_TRUE(shell.run("INTERRUPTED", status));
  EXPECT_EQ(status, 128 + SIGINT);
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGINT, &ignore, &old);
  EXPECT_TRUE(shell.run("INTERRUPTED", status));
  ::sigaction(SIGINT, &old, nullptr);
  EXPECT_EQ(status, 7);
  struct sigaction now {};
  ::sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, old.sa_handler);  // the program's own, back again
}

// Commands run together each start before any is waited for: the first waits
// (boundedly) for a mark the second leaves, so run in turn it would not see it.
TEST_F(ShellTest, CommandsRunTogetherRunAtOnceAndEachHasItsStatus) {
  // The test's PATH holds no sleep: the standard one is asked for by name.
  program("bin/waiter", "i=0\nwhile [ ! -e MARK ] && [ $i -lt 500 ]; do command -p sleep 0.02; i=$((i+1)); done\n"
                        "[ -e MARK ] && exit 3\nexit 4\n");
  program("bin/marker", "echo > MARK\nexit 5\n");
  std::string events;
  shell.beforeChild = [&] { events += "before "; };
  shell.afterChild = [&] { events += "after "; };
  std::vector<int> statuses;
  EXPECT_EQ(shell.runTogether({"WAITER", "NOSUCH", "KILLED", "MARKER"}, statuses),
            (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(statuses, (std::vector<int>{3, 127, 128 + SIGTERM, 5}));
  EXPECT_EQ(events, "before after ");  // once around the lot
  EXPECT_EQ(shell.runTogether({"NOSUCH", ""}, statuses), (std::vector<bool>{false, false}));
  EXPECT_EQ(statuses, (std::vector<int>{127, 127}));
  EXPECT_EQ(events, "before after ");  // nothing ran
}

// The work done meanwhile runs while the children do: the waiter sees the
// mark it leaves. What it throws comes out only once every child has ended,
// and the hooks still surround the lot; with no child to run it still runs.
TEST_F(ShellTest, WorkDoneWhileCommandsRunTogether) {
  program("bin/waiter", "i=0\nwhile [ ! -e MARK ] && [ $i -lt 500 ]; do command -p sleep 0.02; i=$((i+1)); done\n"
                        "[ -e MARK ] || exit 4\ncommand -p sleep 0.1\necho > ENDED\nexit 3\n");
  std::string events;
  shell.beforeChild = [&] { events += "before "; };
  shell.afterChild = [&] { events += "after "; };
  std::vector<int> statuses;
  const auto mark = [&] {
    events += "meanwhile ";
    board.write("work/MARK", "");
  };
  EXPECT_EQ(shell.runTogether({"WAITER"}, statuses, mark), (std::vector<bool>{true}));
  EXPECT_EQ(statuses, (std::vector<int>{3}));
  EXPECT_EQ(events, "before meanwhile after ");

  board.remove("work/MARK");
  board.remove("work/ENDED");
  events.clear();
  EXPECT_THROW(shell.runTogether({"WAITER", "NOSUCH"}, statuses,
                                 [&] {
                                   mark();
                                   throw std::runtime_error("failed meanwhile");
                                 }),
               std::runtime_error);
  EXPECT_TRUE(board.exists("work/ENDED"));
  EXPECT_EQ(events, "before meanwhile after ");

  events.clear();
  EXPECT_EQ(shell.runTogether({"NOSUCH"}, statuses, mark), (std::vector<bool>{false}));
  EXPECT_EQ(events, "meanwhile ");
}

// Settings given for the children are in their environment, in place of
// inherited ones of the same name, while they are given; one without a
// value is none and takes nothing away.
TEST_F(ShellTest, ChildrenGetTheSettingsGivenForThem) {
  program("path/showsetting", "printf '[%s %s]' \"$KORVEN_TEST_SETTING\" \"$KORVEN_OTHER_SETTING\"\n");
  ScopedEnv inherited("KORVEN_TEST_SETTING", "inherited"), other("KORVEN_OTHER_SETTING", "kept");
  int status = -1;
  shell.childSettings = {"KORVEN_TEST_SETTING=given", "NOVALUE"};
  ASSERT_TRUE(shell.run("SHOWSETTING", status));
  shell.childSettings.clear();
  ASSERT_TRUE(shell.run("SHOWSETTING", status));
  EXPECT_EQ(output(), "[given kept][inherited kept]");
}

// A caller that shows why its program failed keeps the standard error; the
// standard output goes where it always does.
TEST_F(ShellTest, TheChildsErrorsCanBeKeptForTheCaller) {
  int status = -1;
  std::string errors = "stale";
  ASSERT_TRUE(shell.run("COMPLAIN", status, &errors));
  EXPECT_EQ(status, 2);
  EXPECT_EQ(errors, "no room\nat all\n");
  EXPECT_EQ(output(), "out\n");
  ASSERT_TRUE(shell.run("TRX", status, &errors));
  EXPECT_EQ(errors, "");
  errors = "stale";
  EXPECT_FALSE(shell.run("NOSUCH", status, &errors));
  EXPECT_EQ(errors, "");
  // Without a place for them they go with the output, as before.
  ASSERT_TRUE(shell.run("COMPLAIN", status));
  EXPECT_EQ(output(), "out\nout\nno room\nat all\n");
}

TEST(DefaultSuiteBinDir, FromTheSettingElseBesideTheExecutable) {
  {
    ScopedEnv bin("KORVEN_BIN_DIR", "/opt/suite/bin");
    EXPECT_EQ(pc::defaultSuiteBinDir(), "/opt/suite/bin");
  }
  // An empty setting counts as none, so the directory of the executable is used.
  ScopedEnv bin("KORVEN_BIN_DIR", "");
  char exe[4096] = {};
  // readlink adds no terminating zero; the cleared array, with one byte held back, supplies it.
  ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  const std::string self = exe;
  EXPECT_EQ(pc::defaultSuiteBinDir(), self.substr(0, self.rfind('/')));
}

}  // namespace
