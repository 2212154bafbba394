/*
 * Starts a program as a child process joined to the caller by three pipes, and collects what it
 * prints and how it ended. The child redirects its standard streams and replaces itself with the
 * program, while the parent feeds the input and gathers both outputs in one poll loop. The parent
 * waits for the child only after both outputs reach end of file, so a child blocked on a full pipe
 * cannot hold up that wait.
 */
#include "testkit/exec.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace testkit {

std::string executable(const std::string& name) {
  return std::string(KORVEN_TEST_BIN_DIR) + "/" + name;
}

ExecResult runExecutable(const std::string& name, const std::vector<std::string>& args,
                         const std::string& cwd, const std::string& input,
                         const std::map<std::string, std::string>& env) {
  ExecResult r;
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) return r;
  const std::string path = executable(name);
  std::vector<std::string> argvS{path};
  argvS.insert(argvS.end(), args.begin(), args.end());
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq) vars[std::string(*e, std::size_t(eq - *e))] = eq + 1;
  }
  // Later assignments win: this replaces an inherited clock, and env can replace this one.
  vars["KORVEN_CLOCK"] = "2026-12-26 12:00:00";
  for (const auto& [k, v] : env) vars[k] = v;
  std::vector<std::string> envS;
  for (const auto& [k, v] : vars) envS.push_back(k + "=" + v);

  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The dup2 copies stay open. A leftover in[1] would keep the child's own input open, and it
    // would never see end of file.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    // _exit ends the child without flushing stdio buffers copied from the parent.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> argv, envp;
    for (auto& a : argvS) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envS) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(in[0]);
  // If the parent kept a write end, its reads would never reach end of file and the loop below
  // would not finish.
  close(out[1]);
  close(err[1]);
  // Feed the input and drain both outputs together, so no pipe fills up.
  std::size_t sent = 0;
  if (input.empty()) {
    close(in[1]);
    in[1] = -1;
  } else {
    // POLLOUT promises only some room, so a blocking write of a long input could stall while the
    // child waits for its output to be read.
    fcntl(in[1], F_SETFL, O_NONBLOCK);
  }
  bool outOpen = true, errOpen = true;
  char buf[65536];
  while (outOpen || errOpen) {
    pollfd p[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    poll(p, in[1] >= 0 ? 3 : 2, -1);
    if (in[1] >= 0 && (p[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(in[1], input.data() + sent, input.size() - sent);
      if (n > 0) sent += std::size_t(n);
      if (n < 0 || sent == input.size()) {
        close(in[1]);
        in[1] = -1;
      }
    }
    for (int i = 0; i < 2; ++i) {
      if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(p[i].fd, buf, sizeof buf);
      if (n <= 0) {
        (i == 0 ? outOpen : errOpen) = false;
        p[i].fd = -1;
      } else {
        (i == 0 ? r.out : r.err).append(buf, std::size_t(n));
      }
    }
    if (!outOpen) out[0] = -1;
    if (!errOpen) err[0] = -1;
  }
  if (in[1] >= 0) close(in[1]);
  close(out[0] < 0 ? -1 : out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // An exit code of 3 stays 3; death by signal 9 becomes 137.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

}  // namespace testkit
