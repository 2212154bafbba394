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

// Runs argv through the search path and returns its exit code, or -1 when the pipe fails or a
// signal ended the child. Standard output goes to out; standard error is not captured.
int runTool(const std::vector<std::string>& argv, std::string* out = nullptr) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> a;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    execvp(a[0], a.data());
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // process.
    _exit(127);
  }
  // While the parent keeps its own write end open, the read loop would never see the end of the
  // output.
  close(fds[1]);
  char buf[4096];
  ssize_t n;
  std::string text;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, std::size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(EvntclokTerminal, TheUsageLineIsDrawnInPlace) {
  if (runTool({"tmux", "-V"}) != 0) GTEST_SKIP() << "tmux is not installed";
  testkit::Board board;
  // A socket named after the process keeps this server apart from other tmux servers, so
  // kill-server ends just this one.
  const std::string sock = "evntclok-test-" + std::to_string(getpid());
  const std::string cmd = "cd '" + board.dir() + "' && '" + testkit::executable("evntclok") +
                          "'; echo finished; sleep 30";
  ASSERT_EQ(runTool({"tmux", "-L", sock, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y",
                     "30", cmd}),
            0);
  std::string pane;
  // Polls up to 100 times with 50 ms between, about five seconds; the sleep in cmd keeps the pane
  // alive meanwhile.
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
