#pragma once
// Running one of the suite's executables as a real process without a
// terminal: keys on standard input, the final screen on standard output.
#include <map>
#include <string>
#include <vector>

namespace testkit {

struct ExecResult {
  int status = -1;
  std::string out, err;
};

// The path of build/bin/<name>.
std::string executable(const std::string& name);

// Runs `name` in directory `cwd` with `args`, `input` on standard input and
// `env` added to the environment (KORVEN_CLOCK is fixed unless given).
ExecResult runExecutable(const std::string& name, const std::vector<std::string>& args,
                         const std::string& cwd, const std::string& input = "",
                         const std::map<std::string, std::string>& env = {});

}  // namespace testkit
