// A real terminal (tmux) of the wrong size: refused at the start with plain
// lines saying how to go on; shrunk during a run, one line until the window
// is big enough again, then the whole screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testkit/board.h"
#include "testkit/exec.h"

namespace {

using testkit::runTool;

// Runs a command in a detached tmux session of a chosen size, so the tests can read the screen as
// a user would see it. The socket name carries the process id and no user configuration is loaded,
// which keeps the server apart from others. The destructor kills that server, and with it whatever
// still runs in the pane.
class Tmux {
 public:
  Tmux(const std::string& cmd, int cols, int rows)
      : sock_("size-test-" + std::to_string(getpid())) {
    ok = runTool({"tmux", "-L", sock_, "-f", "/dev/null", "new-session", "-d", "-x",
                  std::to_string(cols), "-y", std::to_string(rows), cmd}) == 0;
  }
  ~Tmux() { runTool({"tmux", "-L", sock_, "kill-server"}); }
  void resize(int cols, int rows) {
    runTool({"tmux", "-L", sock_, "resize-window", "-x", std::to_string(cols), "-y",
             std::to_string(rows)});
  }
  // The pane once it shows `text` (or as it is when that never comes).
  std::string paneShowing(const std::string& text) {
    std::string pane;
    // At most 100 captures 50 ms apart, so about five seconds of waiting before the last pane is
    // returned for the caller to judge.
    for (int i = 0; i < 100; ++i) {
      runTool({"tmux", "-L", sock_, "capture-pane", "-p"}, &pane);
      if (pane.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pane;
  }
  bool ok = false;

 private:
  std::string sock_;
};

bool haveTmux() { return runTool({"tmux", "-V"}) == 0; }

TEST(TerminalSize, ATooSmallTerminalGetsPlainLinesSayingHowToGoOn) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  testkit::Board board;
  // The echoed status marks the end of the program's output, and the sleep keeps the session alive
  // long enough to capture it.
  Tmux tmux("cd '" + board.dir() + "' && '" + testkit::executable("penswap") +
                "'; echo status $?; sleep 30",
            50, 24);
  ASSERT_TRUE(tmux.ok);
  const std::string pane = tmux.paneShowing("status");
  EXPECT_NE(pane.find("status 2"), std::string::npos) << pane;
  std::istringstream lines(pane);
  std::string joined;
  for (std::string line; std::getline(lines, line) && line.rfind("status", 0) != 0;) {
    EXPECT_LE(line.size(), 50u) << pane;
    // Joining with blanks makes the check independent of where lines break, yet a word cut in two
    // would still show up as a mismatch.
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined,
            "The terminal is 50 x 24; these programs need at least 80 columns and 25 rows. Make "
            "the window at least 80 x 25, or run the program without a terminal by piping its "
            "output (for example through cat).");
}

TEST(TerminalSize, AShrunkWindowShowsOneLineUntilItIsBigEnough) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  testkit::Board board;
  Tmux tmux("cd '" + board.dir() + "' && '" + testkit::executable("penswap") + "'; sleep 30", 80,
            25);
  ASSERT_TRUE(tmux.ok);
  // The full screen must be up before the resize, so that the shrinking meets a running program.
  ASSERT_NE(tmux.paneShowing("Old Search Name").find("Old Search Name"), std::string::npos);
  tmux.resize(60, 20);
  const std::string notice = "Make the window at least 80 x 25 to see the screen.";
  std::string small = tmux.paneShowing(notice);
  // Empty rows below the notice come out as newlines; with those cut off, equality proves nothing
  // else is on the screen.
  EXPECT_EQ(small.substr(0, small.find_last_not_of('\n') + 1), notice) << small;
  tmux.resize(80, 25);
  const std::string big = tmux.paneShowing("Old Search Name");
  EXPECT_EQ(big.find(notice), std::string::npos) << big;
  EXPECT_NE(big.find("Old Search Name"), std::string::npos) << big;
}

}  // namespace
