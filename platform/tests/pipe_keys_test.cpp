/*
 * Checks the key source that reads from a file descriptor, using a pipe whose write end the test
 * holds.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/display.h"

namespace pc {
namespace {

class PipeKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    keys = makePipeKeys(fds_[0]);
  }
  void TearDown() override {
    // The key source goes first, while the descriptor it was given is still open.
    keys.reset();
    ::close(fds_[0]);
    if (fds_[1] >= 0) ::close(fds_[1]);
  }
  void send(const std::string& s) { ASSERT_EQ(write(fds_[1], s.data(), s.size()), ssize_t(s.size())); }
  void endInput() {
    ::close(fds_[1]);
    // Marks the write end as closed so that TearDown does not close it again.
    fds_[1] = -1;
  }

  std::unique_ptr<KeySource> keys;

 private:
  int fds_[2] = {-1, -1};
};

TEST_F(PipeKeys, ReadsKeysUpToTheEndOfInput) {
  send("ab\r\n\x1b[A\x1b[1;5F\x1b");
  // Closing the write end is what lets the final ESC be read as the Esc key and the waiting call
  // after it return nothing instead of blocking.
  endInput();
  const Key expected[] = {{'a', 30}, {'b', 48}, {13, scan::Enter}, extendedKey(scan::Up),
                          extendedKey(scan::CtrlEnd), {27, scan::Esc}};
  for (Key k : expected) EXPECT_EQ(keys->next(true), k);
  EXPECT_EQ(keys->next(true), std::nullopt);
  EXPECT_EQ(keys->next(false), std::nullopt);
}

TEST_F(PipeKeys, CheckWithoutWaiting) {
  EXPECT_EQ(keys->next(false), std::nullopt);
  send("\x1b[");
  EXPECT_EQ(keys->next(false), std::nullopt);  // the sequence is not complete
  send("B");
  EXPECT_EQ(keys->next(false), extendedKey(scan::Down));
  send("\r");
  EXPECT_EQ(keys->next(false), (Key{13, scan::Enter}));
  send("\nz");  // the LF completes the CR LF read before
  EXPECT_EQ(keys->next(false), (Key{'z', 44}));
  EXPECT_EQ(keys->next(false), std::nullopt);
}

}  // namespace
}  // namespace pc
