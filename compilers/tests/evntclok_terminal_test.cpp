// One run in a real terminal: tmux gives the program a pseudo-terminal and
// the captured pane must show what the program drew.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "testkit/board.h"
#include "testkit/exec.h"

namespace {

using testkit::runTool;

// The pane is 80 by 30, so the usage line fits its first row unbroken.
TEST(EvntclokTerminal, TheUsageLineIsDrawnInPlace) {
  if (runTool({"tmux", "-V"}) != 0) GTEST_SKIP() << "tmux is not installed";
  testkit::Board board;
  // The process id in the socket name gives this run its own tmux server, so the kill-server below
  // ends no other session.
  const std::string sock = "evntclok-test-" + std::to_string(getpid());
  // The sleep keeps the shell alive after the program ends; tmux closes a session whose command
  // has exited, and the capture would find no pane.
  const std::string cmd = "cd '" + board.dir() + "' && '" + testkit::executable("evntclok") +
                          "'; echo finished; sleep 30";
  ASSERT_EQ(runTool({"tmux", "-L", sock, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y",
                     "30", cmd}),
            0);
  std::string pane;
  // At most 100 tries with 50 ms between them, so about five seconds plus the captures themselves.
  for (int i = 0; i < 100; ++i) {
    runTool({"tmux", "-L", sock, "capture-pane", "-p"}, &pane);
    if (pane.find("finished") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  runTool({"tmux", "-L", sock, "kill-server"});
  const std::string first = pane.substr(0, pane.find('\n'));
  EXPECT_EQ(first, "Usage:  EVNTCLOK mm-dd-yy hh:mm[:ss]") << pane;
  EXPECT_NE(pane.find("finished"), std::string::npos) << pane;
  EXPECT_FALSE(board.exists("EVENTDUE.TIM"));
}

}  // namespace
