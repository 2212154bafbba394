#include "platform/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/dos.h"
#include "platform/dos_names.h"

extern char** environ;

namespace pc {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isProgramFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string lowerCase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// The child's environment: ours, with the drive settings of this machine in
// place of any inherited ones.
std::vector<std::string> childEnvironment(const Dos& dos) {
  static const std::string prefix = "KORVEN_DRIVE_";
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) env.emplace_back(*e);
  for (const auto& [letter, dir] : dos.drives()) env.push_back(prefix + letter + "=" + dir);
  return env;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The first PATH directory holding one of the names (in their order) as a
// program. Relative entries (an empty one included) would mean the current
// directory, so they are passed over.
std::string searchPath(std::initializer_list<std::string> names) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (!dirs.empty()) {
    const auto colon = dirs.find(':');
    const std::string dir(dirs.substr(0, colon));
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    if (dir.empty() || dir[0] != '/') continue;
    for (const std::string& n : names)
      if (!n.empty() && isProgramFile(dir + "/" + n)) return dir + "/" + n;
  }
  return "";
}

}  // namespace

CommandLine parseCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  CommandLine cl;
  std::vector<std::string> kept;
  for (std::size_t w = 0; w < words.size(); ++w) {
    std::string word = words[w];
    if (word == ">" && w + 1 < words.size() && upperCase(words[w + 1]) == "NUL") {
      cl.outputToNul = true;
      ++w;
      continue;
    }
    const std::string up = upperCase(word);
    if (up.size() >= 4 && up.compare(up.size() - 4, 4, ">NUL") == 0) {
      cl.outputToNul = true;
      word.resize(word.size() - 4);
      if (word.empty()) continue;
    }
    kept.push_back(word);
  }
  if (!kept.empty()) {
    cl.program = kept.front();
    cl.args.assign(kept.begin() + 1, kept.end());
  }
  return cl;
}

std::string Shell::locate(const std::string& program) const {
  // A name with a directory or drive is not searched for: only the suite's
  // own programs and those on PATH ever run.
  if (program.empty() || program.find_first_of("\\/:") != std::string::npos) return "";
  std::string name = program;
  const std::string up = upperCase(name);
  if (up.size() > 4 && (up.ends_with(".COM") || up.ends_with(".EXE"))) name.resize(name.size() - 4);
  const std::string lower = lowerCase(name);
  if (!binDir_.empty() && isProgramFile(binDir_ + "/" + lower)) return binDir_ + "/" + lower;
  return searchPath({lower, name});
}

std::string findOnPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return "";
  return searchPath({name});
}

bool Shell::run(std::string_view commandLine, int& status, std::string* errors) {
  const CommandLine cl = parseCommandLine(commandLine);
  const std::string program = locate(cl.program);
  status = 127;
  if (errors) errors->clear();
  if (program.empty()) return false;

  std::vector<std::string> argvStrings{program};
  argvStrings.insert(argvStrings.end(), cl.args.begin(), cl.args.end());
  std::vector<std::string> envStrings = childEnvironment(dos_);
  std::vector<char*> argv = pointersTo(argvStrings), envp = pointersTo(envStrings);
  const std::string cwd = dos_.linuxCwd();
  const bool blankInput = !childGetsTerminal;
  const int nul = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const int out = cl.outputToNul ? nul : childStdout;
  // The child says through this pipe why it could not start; it closes
  // unread when the program runs.
  int report[2];
  if (nul < 0 || ::pipe2(report, O_CLOEXEC) != 0) {
    if (nul >= 0) ::close(nul);
    return false;
  }
  // A file, not a pipe: the child never waits for us to read it.
  const int kept = errors ? ::memfd_create("child-errors", MFD_CLOEXEC) : -1;

  if (beforeChild) beforeChild();
  // As system() does: an interrupt typed while the child runs is the child's.
  struct sigaction ignore {}, oldInt, oldQuit;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    ::close(report[0]);
    bool ok = ::chdir(cwd.c_str()) == 0;
    if (ok && blankInput) ok = ::dup2(nul, 0) >= 0;
    if (ok && out >= 0) ok = ::dup2(out, 1) >= 0 && ::dup2(out, 2) >= 0;
    if (ok && kept >= 0) ok = ::dup2(kept, 2) >= 0;
    if (ok) ::execve(program.c_str(), argv.data(), envp.data());
    const int why = errno;
    const ssize_t told = ::write(report[1], &why, sizeof why);
    ::_exit(told < 0 ? 126 : 127);
  }
  ::close(report[1]);
  ::close(nul);
  bool started = false;
  if (pid > 0) {
    int why = 0;
    ssize_t got;
    do got = ::read(report[0], &why, sizeof why);
    while (got < 0 && errno == EINTR);
    started = got == 0;
    int raw = 0;
    pid_t waited;
    do waited = ::waitpid(pid, &raw, 0);
    while (waited < 0 && errno == EINTR);
    if (started) status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : raw;
  }
  ::close(report[0]);
  if (kept >= 0) {
    char text[4096];
    const ssize_t got = ::pread(kept, text, sizeof text, 0);
    if (got > 0) errors->assign(text, std::size_t(got));
    ::close(kept);
  }
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);
  if (afterChild) afterChild();
  return started;
}

std::string defaultSuiteBinDir() {
  const char* env = std::getenv("KORVEN_BIN_DIR");
  if (env && *env) return env;
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  const std::string exe(buf, static_cast<std::size_t>(n));
  const auto slash = exe.rfind('/');
  return slash == 0 ? "/" : exe.substr(0, slash);
}

}  // namespace pc
