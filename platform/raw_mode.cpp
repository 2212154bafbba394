// Signals and atexit run outside any object, so the state they restore is
// global; only one terminal is raw at a time.
#include "platform/raw_mode.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pc {
namespace {

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT};
constexpr std::size_t kNumFatal = sizeof kFatalSignals / sizeof kFatalSignals[0];

struct Global {
  int fd = -1;
  termios saved{};
  termios raw{};
  char farewell[512];
  std::size_t farewellLen = 0;
  volatile sig_atomic_t active = 0;  // raw mode is on and must be undone
  struct sigaction previous[kNumFatal];
  bool installed[kNumFatal] = {};
  struct sigaction previousWinch;
  bool winchInstalled = false;
  struct sigaction previousStop, previousCont;
  bool stopInstalled = false, contInstalled = false;
  bool atexitRegistered = false;
};
Global g;
volatile sig_atomic_t g_resized = 0;

// Async-signal-safe: only write() and tcsetattr().
void restoreTerminal() {
  if (!g.active) return;
  g.active = 0;
  std::size_t done = 0;
  while (done < g.farewellLen) {
    const ssize_t n = ::write(g.fd, g.farewell + done, g.farewellLen - done);
    if (n > 0) done += std::size_t(n);
    else if (n < 0 && errno == EINTR) continue;
    else break;
  }
  tcsetattr(g.fd, TCSAFLUSH, &g.saved);
}

extern "C" void onFatalSignal(int sig) {
  const int savedErrno = errno;
  restoreTerminal();
  errno = savedErrno;
  // SA_RESETHAND put the default action back; it takes effect on return.
  raise(sig);
}

extern "C" void onResize(int) { g_resized = 1; }

// A stop from outside (Ctrl-Z is a key here, so only kill -TSTP): the
// terminal is the shell's while the program is stopped, and raw again, with
// the screen repainted, once it goes on.
extern "C" void onStop(int) {
  const int savedErrno = errno;
  const bool wasRaw = g.active;
  restoreTerminal();
  struct sigaction dfl {}, ours {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // the process stops here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
  if (wasRaw) {
    tcsetattr(g.fd, TCSANOW, &g.raw);
    g.active = 1;
    g_resized = 1;
  }
  errno = savedErrno;
}

// Going on after a stop that could not be caught (SIGSTOP): the shell has
// put its own modes back meanwhile.
extern "C" void onContinue(int) {
  if (!g.active) return;
  tcsetattr(g.fd, TCSANOW, &g.raw);
  g_resized = 1;
}

extern "C" void onExit() { restoreTerminal(); }

void installHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onFatalSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < kNumFatal; ++i) {
    struct sigaction old {};
    sigaction(kFatalSignals[i], nullptr, &old);
    // A signal the caller ignores (nohup) stays ignored.
    if (old.sa_handler == SIG_IGN) continue;
    g.installed[i] = sigaction(kFatalSignals[i], &sa, &g.previous[i]) == 0;
  }
  struct sigaction winch {};
  winch.sa_handler = onResize;
  sigemptyset(&winch.sa_mask);
  winch.sa_flags = SA_RESTART;
  g.winchInstalled = sigaction(SIGWINCH, &winch, &g.previousWinch) == 0;
  struct sigaction stop {};
  sigaction(SIGTSTP, nullptr, &stop);
  if (stop.sa_handler != SIG_IGN) {
    stop.sa_handler = onStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0;
    g.stopInstalled = sigaction(SIGTSTP, &stop, &g.previousStop) == 0;
  }
  struct sigaction cont {};
  cont.sa_handler = onContinue;
  sigemptyset(&cont.sa_mask);
  g.contInstalled = sigaction(SIGCONT, &cont, &g.previousCont) == 0;
}

void removeHandlers() {
  for (std::size_t i = 0; i < kNumFatal; ++i) {
    if (g.installed[i]) sigaction(kFatalSignals[i], &g.previous[i], nullptr);
    g.installed[i] = false;
  }
  if (g.winchInstalled) sigaction(SIGWINCH, &g.previousWinch, nullptr);
  g.winchInstalled = false;
  if (g.stopInstalled) sigaction(SIGTSTP, &g.previousStop, nullptr);
  g.stopInstalled = false;
  if (g.contInstalled) sigaction(SIGCONT, &g.previousCont, nullptr);
  g.contInstalled = false;
}

}  // namespace

bool RawMode::open(int fd, const std::string& farewell, std::string& error) {
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) {
    error = std::string("The terminal's modes cannot be read: ") + std::strerror(errno);
    return false;
  }
  termios raw = saved;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_iflag &= ~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSAFLUSH, &raw) != 0) {
    error = std::string("The terminal cannot be put into raw mode: ") + std::strerror(errno);
    return false;
  }
  g.fd = fd;
  g.saved = saved;
  g.raw = raw;
  g.farewellLen = std::min(farewell.size(), sizeof g.farewell);
  std::memcpy(g.farewell, farewell.data(), g.farewellLen);
  g.active = 1;
  if (!g.atexitRegistered) g.atexitRegistered = std::atexit(onExit) == 0;
  installHandlers();
  open_ = true;
  return true;
}

void RawMode::cooked() {
  if (!open_ || !g.active) return;
  g.active = 0;
  tcsetattr(g.fd, TCSADRAIN, &g.saved);
}

void RawMode::raw() {
  if (!open_ || g.active) return;
  tcsetattr(g.fd, TCSADRAIN, &g.raw);
  g.active = 1;
}

void RawMode::close() {
  if (!open_) return;
  open_ = false;
  if (g.active) {
    g.active = 0;
    tcsetattr(g.fd, TCSADRAIN, &g.saved);
  }
  removeHandlers();
}

bool RawMode::takeResized() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

}  // namespace pc
