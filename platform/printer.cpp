#include "platform/printer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <vector>

extern char** environ;

namespace pc {

Printer::~Printer() { close(); }

std::string Printer::targetFile() const {
  if (!setting_.empty() && setting_[0] == '|') return "";
  return setting_.empty() ? defaultFile_ : setting_;
}

bool Printer::open() {
  if (out_ || failed_) return out_ != nullptr;
  if (!setting_.empty() && setting_[0] == '|') {
    std::istringstream words(setting_.substr(1));
    std::vector<std::string> argv;
    for (std::string w; words >> w;) argv.push_back(w);
    int fds[2];
    if (argv.empty() || pipe(fds) != 0) {
      failed_ = true;
      return false;
    }
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid;
    const int rc = posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc != 0) {
      ::close(fds[1]);
      failed_ = true;
      return false;
    }
    pipePid_ = pid;
    out_ = fdopen(fds[1], "wb");
  } else {
    out_ = std::fopen(targetFile().c_str(), "ab");
  }
  if (!out_) failed_ = true;
  return out_ != nullptr;
}

void Printer::write(const std::string& bytes) {
  if (!open()) return;
  std::fwrite(bytes.data(), 1, bytes.size(), out_);
  std::fflush(out_);
}

void Printer::close() {
  if (out_) {
    std::fclose(out_);
    out_ = nullptr;
  }
  if (pipePid_ > 0) {
    int status;
    waitpid(pipePid_, &status, 0);
    pipePid_ = -1;
  }
}

}  // namespace pc
