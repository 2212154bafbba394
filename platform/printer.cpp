#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <sstream>
#include <vector>

#include "platform/shell.h"

extern char** environ;

namespace pc {

namespace {

// Writes all of bytes; false when the descriptor takes no more. A pipe whose
// program has ended raises SIGPIPE, which would end this program: it is held
// back for the write and a SIGPIPE that the write caused is taken away.
bool writeAll(int fd, const std::string& bytes) {
  sigset_t pipeSignal, old, pending;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  bool ok = true, broken = false;
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      broken = n < 0 && errno == EPIPE;
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (broken && !alreadyPending) {
    const struct timespec now {};
    while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

}  // namespace

Printer::~Printer() { close(); }

std::string Printer::targetFile() const {
  if (!setting_.empty() && setting_[0] == '|') return "";
  return setting_.empty() ? defaultFile_ : setting_;
}

bool Printer::openPipe() {
  std::istringstream words(setting_.substr(1));
  std::vector<std::string> argv;
  for (std::string w; words >> w;) argv.push_back(w);
  // A bare name is looked for on PATH as the command interpreter does, never
  // in the current directory; a name with a slash is the operator's own path.
  const std::string program =
      argv.empty() ? "" : argv[0].find('/') != std::string::npos ? argv[0] : findOnPath(argv[0]);
  int fds[2];
  if (program.empty() || ::pipe2(fds, O_CLOEXEC) != 0) return false;
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  // What the program answers (a print job's number, say) is no part of this
  // program's output, whose standard output may carry the final screen.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    return false;
  }
  pipePid_ = pid;
  out_ = fds[1];
  return true;
}

bool Printer::open() {
  if (out_ >= 0 || failed_) return out_ >= 0;
  if (!setting_.empty() && setting_[0] == '|') {
    if (!openPipe()) failed_ = true;
  } else {
    out_ = ::open(targetFile().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (out_ < 0) failed_ = true;
  }
  return out_ >= 0;
}

void Printer::write(const std::string& bytes) {
  if (!open()) return;
  if (!writeAll(out_, bytes)) {
    close();
    failed_ = true;
  }
}

void Printer::close() {
  if (out_ >= 0) {
    ::close(out_);
    out_ = -1;
  }
  if (pipePid_ > 0) {
    int status;
    while (::waitpid(pipePid_, &status, 0) < 0 && errno == EINTR) {
    }
    pipePid_ = -1;
  }
}

}  // namespace pc
