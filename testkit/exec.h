#pragma once
// Running the suite's executables as real processes without a terminal: keys
// on standard input, the final screen on standard output. Several at once,
// each started after a random offset, for the tests of two programs on one
// board.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testkit {

struct ExecResult {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out, err;
};

// The path of build/bin/<name>.
std::string executable(const std::string& name);

// One run: `name` in directory `cwd` with `args`, `input` on standard input
// and `env` added to the environment (KORVEN_CLOCK is fixed unless given).
struct ExecRun {
  std::string name;
  std::vector<std::string> args;
  std::string cwd;
  std::string input;
  std::map<std::string, std::string> env;
};

ExecResult runExecutable(const std::string& name, const std::vector<std::string>& args,
                         const std::string& cwd, const std::string& input = "",
                         const std::map<std::string, std::string>& env = {});

// Starts every run at once, each after its own random delay of up to
// maxOffsetMicros (drawn from seed, so a failing round can be run again),
// and waits for them all. The results are in the order of the runs.
std::vector<ExecResult> runConcurrently(const std::vector<ExecRun>& runs, uint32_t seed,
                                        int maxOffsetMicros = 20000);

// Runs an outside tool (found on PATH) and waits: its exit status (-1 when
// it did not exit), its standard output in out when given.
int runTool(const std::vector<std::string>& argv, std::string* out = nullptr);

}  // namespace testkit
