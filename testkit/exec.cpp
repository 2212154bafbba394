/*
 * Starts programs as child processes with pipes on their standard streams and gathers what they
 * print and how they end. start() forks one child and returns its pipe ends; finish() then serves
 * all children in one poll loop until their pipes are closed, and reaps them. A single run and a
 * concurrent one share this path and differ in the start delay. runTool stands apart, with one
 * pipe for the output and blocking reads.
 */
#include "testkit/exec.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <random>

extern char** environ;

namespace testkit {

namespace {

// A started child: its pipes, what is still to be fed to it, what it said.
struct Child {
  // Stays -1 when the pipes or the process could not be made; finish then waits for nothing and
  // the result keeps its status of -1.
  pid_t pid = -1;
  int in = -1, out = -1, err = -1;
  // Borrowed from the ExecRun, which must therefore live until finish has returned.
  const std::string* input = nullptr;
  std::size_t sent = 0;
  ExecResult result;
};

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

Child start(const ExecRun& run, int delayMicros) {
  Child c;
  int in[2], out[2], err[2];
  // Close-on-exec, so that no other child started meanwhile keeps this
  // one's pipes open (its input would never end).
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return c;
  const std::string path = executable(run.name);
  std::vector<std::string> argvS{path};
  argvS.insert(argvS.end(), run.args.begin(), run.args.end());
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq) vars[std::string(*e, std::size_t(eq - *e))] = eq + 1;
  }
  // Set after the inherited variables and before run.env, so it overrides a clock from the
  // surrounding environment and yields to one the test gives.
  vars["KORVEN_CLOCK"] = "2026-12-26 12:00:00";
  for (const auto& [k, v] : run.env) vars[k] = v;
  std::vector<std::string> envS;
  for (const auto& [k, v] : vars) envS.push_back(k + "=" + v);
  // These arrays point into argvS and envS, which must not change from here on. execve needs the
  // null pointer at the end of each.
  std::vector<char*> argv, envp;
  for (auto& a : argvS) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envS) envp.push_back(e.data());
  envp.push_back(nullptr);

  c.pid = fork();
  if (c.pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The copies on 0, 1 and 2 made by dup2 do not carry close-on-exec, so they are what the
    // program keeps.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    if (chdir(run.cwd.c_str()) != 0) _exit(126);
    // The wait is in the child, so the parent goes on to start the others meanwhile. 1500000
    // microseconds become 1 second and 500000000 nanoseconds.
    if (delayMicros > 0) {
      struct timespec t{delayMicros / 1000000, long(delayMicros % 1000000) * 1000};
      // A signal can cut the sleep short; the time left is then written back to t and slept in the
      // next turn.
      while (nanosleep(&t, &t) != 0) {
      }
    }
    execve(path.c_str(), argv.data(), envp.data());
    // _exit leaves out the exit handlers and stream buffers copied from the parent, which would
    // otherwise run or be written twice.
    _exit(127);
  }
  // While the parent held a write end of out or err, reading them would never come to an end.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  c.in = in[1];
  c.out = out[0];
  c.err = err[0];
  c.input = &run.input;
  // With no input the child sees its end at once. Otherwise writes must not block: the parent
  // would hang on a full input pipe while the child hangs on a full output pipe.
  if (run.input.empty()) closeFd(c.in);
  else fcntl(c.in, F_SETFL, O_NONBLOCK);
  return c;
}

// Feeds every child its input and drains all their outputs together, so no
// pipe fills up, then collects their statuses.
void finish(std::vector<Child>& children) {
  // A child that ends before it has read all its input must not end the test.
  signal(SIGPIPE, SIG_IGN);
  char buf[65536];
  for (;;) {
    std::vector<pollfd> polls;
    std::vector<std::pair<Child*, int>> whose;  // 0 stdout, 1 stderr, 2 stdin
    for (Child& c : children) {
      if (c.out >= 0) polls.push_back({c.out, POLLIN, 0}), whose.push_back({&c, 0});
      if (c.err >= 0) polls.push_back({c.err, POLLIN, 0}), whose.push_back({&c, 1});
      if (c.in >= 0) polls.push_back({c.in, POLLOUT, 0}), whose.push_back({&c, 2});
    }
    if (polls.empty()) break;
    poll(polls.data(), polls.size(), -1);
    for (std::size_t i = 0; i < polls.size(); ++i) {
      Child& c = *whose[i].first;
      if (!(polls[i].revents & (POLLIN | POLLOUT | POLLHUP | POLLERR))) continue;
      if (whose[i].second == 2) {
        const ssize_t n = write(c.in, c.input->data() + c.sent, c.input->size() - c.sent);
        if (n > 0) c.sent += std::size_t(n);
        // Closing tells the child that its input has ended; a failed write, as when the child is
        // gone, ends the feeding too.
        if (n < 0 || c.sent == c.input->size()) closeFd(c.in);
        continue;
      }
      int& fd = whose[i].second == 0 ? c.out : c.err;
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) closeFd(fd);
      else (whose[i].second == 0 ? c.result.out : c.result.err).append(buf, std::size_t(n));
    }
  }
  for (Child& c : children) {
    if (c.pid <= 0) continue;
    int status = 0;
    waitpid(c.pid, &status, 0);
    // An exit with 3 gives 3, and an end by signal 9 gives 137.
    c.result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
}

}  // namespace

std::string executable(const std::string& name) {
  return std::string(KORVEN_TEST_BIN_DIR) + "/" + name;
}

ExecResult runExecutable(const std::string& name, const std::vector<std::string>& args,
                         const std::string& cwd, const std::string& input,
                         const std::map<std::string, std::string>& env) {
  const ExecRun run{name, args, cwd, input, env};
  std::vector<Child> children{start(run, 0)};
  finish(children);
  return children[0].result;
}

std::vector<ExecResult> runConcurrently(const std::vector<ExecRun>& runs, uint32_t seed,
                                        int maxOffsetMicros) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> offset(0, maxOffsetMicros > 0 ? maxOffsetMicros : 0);
  std::vector<Child> children;
  children.reserve(runs.size());
  // Delays are drawn in the order of the runs, so the same seed and runs give the same delays
  // again.
  for (const ExecRun& run : runs) children.push_back(start(run, offset(rng)));
  finish(children);
  std::vector<ExecResult> results;
  for (Child& c : children) results.push_back(std::move(c.result));
  return results;
}

int runTool(const std::vector<std::string>& argv, std::string* out) {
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
    // A tool that is not found thus shows as exit status 127, not as -1.
    execvp(a[0], a.data());
    _exit(127);
  }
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

}  // namespace testkit
