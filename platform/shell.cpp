#include "platform/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>

#include "platform/dos.h"
#include "platform/dos_names.h"

extern char** environ;

namespace pc {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A directory can carry the execute bit too, so the regular-file test is needed; stat follows
// symbolic links, so a link to a program counts.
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

// The pointers lead into the given strings, which must outlive the result and stay unchanged while
// it is used. The closing null is the end mark that execve needs.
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
    // Without a further colon the rest becomes empty, which ends the loop after the last entry.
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
    // A lone ">" before any other word is kept as an ordinary argument, as is one at the end of
    // the line.
    if (word == ">" && w + 1 < words.size() && upperCase(words[w + 1]) == "NUL") {
      cl.outputToNul = true;
      ++w;
      continue;
    }
    const std::string up = upperCase(word);
    // The glued form is cut off the word and the rest kept: "COLAT A.DAT>nul" gives program COLAT
    // with the one argument A.DAT. A word that was only ">NUL" leaves nothing and is dropped.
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
  // The extension is dropped only when something stands before it. COLAT.EXE is looked for as
  // colat in the suite's directory, then in each PATH directory as colat and after that as COLAT.
  if (up.size() > 4 && (up.ends_with(".COM") || up.ends_with(".EXE"))) name.resize(name.size() - 4);
  const std::string lower = lowerCase(name);
  if (!binDir_.empty() && isProgramFile(binDir_ + "/" + lower)) return binDir_ + "/" + lower;
  return searchPath({lower, name});
}

std::string findOnPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return "";
  return searchPath({name});
}

namespace {

// While children run, an interrupt typed is theirs, as system() has it; each
// child gets the handlers back.
struct InterruptsToChildren {
  struct sigaction oldInt {}, oldQuit {};
  InterruptsToChildren() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);
  }
  ~InterruptsToChildren() {
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
  }
};

// A child started (pid -1: none could be).
struct Child {
  pid_t pid = -1;
};

// Whether the child ran; status as Shell::run gives it.
bool awaitChild(const Child& child, int& status) {
  if (child.pid <= 0) return false;
  int raw = 0;
  pid_t waited;
  do waited = ::waitpid(child.pid, &raw, 0);
  while (waited < 0 && errno == EINTR);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : raw;
  return true;
}

// What one command needs before its child can start: the program found, its
// argument vector and environment.
struct Prepared {
  CommandLine cl;
  std::string program;
  std::vector<std::string> argvStrings, envStrings;
};

Prepared prepare(const Shell& shell, const Dos& dos, std::string_view commandLine) {
  Prepared p;
  p.cl = parseCommandLine(commandLine);
  p.program = shell.locate(p.cl.program);
  if (p.program.empty()) return p;
  p.argvStrings = {p.program};
  p.argvStrings.insert(p.argvStrings.end(), p.cl.args.begin(), p.cl.args.end());
  p.envStrings = childEnvironment(dos);
  for (const std::string& setting : shell.childSettings) {
    const std::size_t equals = setting.find('=');
    if (equals == std::string::npos) continue;  // no setting at all
    const std::string name = setting.substr(0, equals + 1);
    std::erase_if(p.envStrings, [&](const std::string& e) { return e.starts_with(name); });
    p.envStrings.push_back(setting);
  }
  return p;
}

// Starts the prepared command; pid -1 when it could not start (no program
// to run there, no directory, no process to be had). The child is spawned,
// not forked: the caller's memory is not copied, nor marked to be copied on
// its next write, however large it is.
Child startChild(Prepared& p, const std::string& cwd, bool blankInput, int childStdout, int kept,
                 const InterruptsToChildren& interrupts) {
  Child child;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (::posix_spawn_file_actions_init(&actions) != 0) return child;
  if (::posix_spawnattr_init(&attributes) != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
    return child;
  }
  bool ok = ::posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str()) == 0;
  if (ok && blankInput) ok = ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDWR, 0) == 0;
  if (ok && p.cl.outputToNul)
    ok = ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_RDWR, 0) == 0 &&
         ::posix_spawn_file_actions_adddup2(&actions, 1, 2) == 0;
  else if (ok && childStdout >= 0)
    ok = ::posix_spawn_file_actions_adddup2(&actions, childStdout, 1) == 0 &&
         ::posix_spawn_file_actions_adddup2(&actions, childStdout, 2) == 0;
  if (ok && kept >= 0) ok = ::posix_spawn_file_actions_adddup2(&actions, kept, 2) == 0;
  // The interrupts the caller let through reach the child again; the ones it
  // ignored stay ignored.
  sigset_t defaults;
  sigemptyset(&defaults);
  if (interrupts.oldInt.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (interrupts.oldQuit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
  ok = ok && ::posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
       ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF) == 0;
  std::vector<char*> argv = pointersTo(p.argvStrings), envp = pointersTo(p.envStrings);
  pid_t pid = -1;
  if (ok && ::posix_spawn(&pid, p.program.c_str(), &actions, &attributes, argv.data(), envp.data()) == 0)
    child.pid = pid;
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  return child;
}

}  // namespace

bool Shell::run(std::string_view commandLine, int& status, std::string* errors) {
  Prepared p = prepare(*this, dos_, commandLine);
  status = 127;
  if (errors) errors->clear();
  if (p.program.empty()) return false;
  // A file, not a pipe: the child never waits for us to read it.
  const int kept = errors ? ::memfd_create("child-errors", MFD_CLOEXEC) : -1;

  if (beforeChild) beforeChild();
  bool started = false;
  {
    const InterruptsToChildren interrupts;
    Child child = startChild(p, dos_.linuxCwd(), !childGetsTerminal, childStdout, kept, interrupts);
    started = awaitChild(child, status);
  }
  if (kept >= 0) {
    char text[4096];
    const ssize_t got = ::pread(kept, text, sizeof text, 0);
    if (got > 0) errors->assign(text, std::size_t(got));
    ::close(kept);
  }
  if (afterChild) afterChild();
  return started;
}

std::vector<bool> Shell::runTogether(const std::vector<std::string_view>& commandLines,
                                     std::vector<int>& statuses,
                                     const std::function<void()>& meanwhile) {
  std::vector<Prepared> prepared;
  bool any = false;
  for (std::string_view line : commandLines) {
    prepared.push_back(prepare(*this, dos_, line));
    any = any || !prepared.back().program.empty();
  }
  statuses.assign(commandLines.size(), 127);
  std::vector<bool> ran(commandLines.size(), false);
  if (!any) {
    if (meanwhile) meanwhile();
    return ran;
  }

  if (beforeChild) beforeChild();
  std::exception_ptr failure;
  {
    const InterruptsToChildren interrupts;
    const std::string cwd = dos_.linuxCwd();
    std::vector<Child> children(prepared.size());
    for (std::size_t i = 0; i < prepared.size(); ++i)
      if (!prepared[i].program.empty())
        children[i] = startChild(prepared[i], cwd, !childGetsTerminal, childStdout, -1, interrupts);
    // The children must be waited for whatever the work does.
    try {
      if (meanwhile) meanwhile();
    } catch (...) {
      failure = std::current_exception();
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
      int status = 127;
      ran[i] = awaitChild(children[i], status);
      statuses[i] = status;
    }
  }
  if (afterChild) afterChild();
  if (failure) std::rethrow_exception(failure);
  return ran;
}

std::string defaultSuiteBinDir() {
  const char* env = std::getenv("KORVEN_BIN_DIR");
  if (env && *env) return env;
  char buf[4096];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  const std::string exe(buf, static_cast<std::size_t>(n));
  const auto slash = exe.rfind('/');
  // An executable directly in the root has its slash at 0, where cutting there would leave an
  // empty name.
  return slash == 0 ? "/" : exe.substr(0, slash);
}

}  // namespace pc
