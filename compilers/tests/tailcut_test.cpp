/*
 * Runs tailcut in two ways: inside the test process, with string streams as the machine's input
 * and output, and as a separate executable on real descriptors. The first way checks which bytes
 * come out, the second the exit status and which stream carries the data.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>

#include "testkit/board.h"
#include "testkit/exec.h"

int run_tailcut(pc::Machine&, const std::vector<std::string>&);

namespace {

std::string filter(const std::string& input, int* code = nullptr) {
  testkit::Board board;
  testkit::Session s(board);
  std::istringstream in(input);
  std::ostringstream out;
  s.m().in = &in;
  s.m().out = &out;
  const int c = s.run(run_tailcut);
  if (code) *code = c;
  return out.str();
}

TEST(TailCut, DropsEveryEndOfFileMark) {
  // The split literal keeps the hex escape from taking the letters c and d as further digits. The
  // explicit length 5 keeps the bytes after the NUL, where a plain literal would end.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {std::string(5, '\x1A'), ""},
      {"ab\x1A" "cd\r\n\x1A", "abcd\r\n"},
      {std::string("a\0b\r\n", 5), std::string("a\0b\r\n", 5)},
  };
  for (const auto& [in, out] : cases) {
    int code = -1;
    EXPECT_EQ(filter(in, &code), out);
    EXPECT_EQ(code, 0);
  }
  std::string big;
  // The bytes run through 0 to 250 with 26 replaced by x, so the input holds no mark and must come
  // back unchanged.
  for (int i = 0; i < 5000; ++i) big += char(i % 251 == 26 ? 'x' : i % 251);
  EXPECT_EQ(filter(big), big);
}

// Standard input that gives its bytes and then fails to read.
class FailingInput : public std::streambuf {
 public:
  explicit FailingInput(std::string bytes) : bytes_(std::move(bytes)) {
    setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
  }

 protected:
  // Called once the bytes given to setg are used up. The read functions of istream turn this throw
  // into badbit, while returning eof would look like a normal end.
  int_type underflow() override { throw std::ios_base::failure("read error"); }

 private:
  std::string bytes_;
};

TEST(TailCut, AReadErrorEndsWithCodeOneAndWritesNothingMore) {
  testkit::Board board;
  testkit::Session s(board);
  FailingInput source("held in the output buffer");
  std::istream in(&source);
  std::ostringstream out;
  s.m().in = &in;
  s.m().out = &out;
  EXPECT_EQ(s.run(run_tailcut), 1);
  EXPECT_EQ(out.str(), "");
}

TEST(TailCut, IsAFilterBetweenItsStandardInputAndOutput) {
  testkit::Board board;
  const auto r = testkit::runExecutable("tailcut", {}, board.dir(), "one\x1A\r\ntwo\x1A\x1A");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "one\r\ntwo");  // data only: no screen follows it
  EXPECT_NE(r.err.find("TailCut"), std::string::npos);
  EXPECT_EQ(r.err.substr(r.err.size() - 2), "\r\n");
}

// The status of tailcut run with standard input on fd (-1: closed) and its
// output to /dev/null.
int StatusWithInput(int fd) {
  const std::string path = testkit::executable("tailcut");
  const pid_t pid = fork();
  if (pid == 0) {
    const int nul = open("/dev/null", O_WRONLY);
    dup2(nul, 1);
    dup2(nul, 2);
    if (fd < 0) close(0);
    else dup2(fd, 0);
    execl(path.c_str(), "tailcut", static_cast<char*>(nullptr));
    // Reached only if execl fails; 127 cannot be taken for the expected 1, and _exit skips the
    // exit handlers and buffers copied from the parent.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The executable reads its descriptor itself: input that is a directory,
// or a descriptor left closed, is a failed read.
TEST(TailCut, AnUnreadableStandardInputIsExitCodeOne) {
  testkit::Board board;
  // A directory can be opened for reading, but read on it fails, which is the error wanted here.
  const int dir = open(board.dir().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  EXPECT_EQ(StatusWithInput(dir), 1);
  EXPECT_EQ(StatusWithInput(-1), 1);
  close(dir);
}

}  // namespace
