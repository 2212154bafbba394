/*
 * Runs the lock functions on a board's simulated clock and reads the lock file back, covering what
 * counts as held, claiming and releasing, a wait that runs out, and release during unwinding.
 */
#include "usertools/users_lock.h"

#include <gtest/gtest.h>

#include "testkit/board.h"

namespace korven {
namespace {

TEST(UsersLock, OnlyA1InRecord1IsHeld) {
  testkit::Board board;
  testkit::Session s(board);
  const std::vector<std::pair<std::string, bool>> cases = {
      {"1", true}, {"10", true}, {"0", false}, {"", false}, {"X", false}, {"01", false}};
  for (const auto& [content, busy] : cases) {
    board.write("USERS.LOK", content);
    EXPECT_EQ(LockBusy(s.m(), "USERS.LOK"), busy) << content;
  }
}

TEST(UsersLock, AFreeLockIsTakenAtOnceAndReleasedTo0) {
  testkit::Board board;
  testkit::Session s(board);
  for (const std::string content : {"", "0", "?"}) {
    board.write("USERS.LOK", content);
    EXPECT_TRUE(AcquireLock(s.m(), "USERS.LOK", 78));
    EXPECT_EQ(board.read("USERS.LOK").substr(0, 1), "1");
    // A lock found free at the first look is claimed without a pause, so the clock has not moved.
    EXPECT_EQ(s.m().clock.timeText(), "12:00:00");
    ReleaseLock(s.m(), "USERS.LOK");
    EXPECT_EQ(board.read("USERS.LOK").substr(0, 1), "0");
  }
  // A missing lock file is created, as the shared open of the host does.
  board.remove("USERS.LOK");
  EXPECT_TRUE(AcquireLock(s.m(), "USERS.LOK", 0));
  EXPECT_EQ(board.read("USERS.LOK"), "1");
}

TEST(UsersLock, AWaitOverMidnightStillEndsAfterTheWait) {
  testkit::Board board;
  pc::MachineOptions options = board.options();
  options.clock = pc::DateTime{2026, 12, 31, 23, 59, 30, 0};
  testkit::Session s(options);
  board.write("USERS.LOK", "1");
  EXPECT_FALSE(AcquireLock(s.m(), "USERS.LOK", 78));
  EXPECT_EQ(s.m().clock.dateText(), "01-01-2027");
  // The wait starts at second 86370. At 00:00:48 the difference is 48 - 86370 = -86322, and adding
  // 86400 gives 78; the loop ends on the first tick past that.
  EXPECT_EQ(s.m().clock.timeText(), "00:00:48");
  EXPECT_EQ(board.read("USERS.LOK"), "1");
}

TEST(UsersLock, AHeldLockIsReleasedWhenTheRunStopsOnTheWay) {
  testkit::Board board;
  testkit::Session s(board);
  ASSERT_TRUE(AcquireLock(s.m(), "USERS.LOK", 0));
  try {
    // HeldLock does not claim the lock itself, so AcquireLock must succeed first; its destructor
    // writes the 0 as the exception unwinds.
    HeldLock lock(s.m(), "USERS.LOK");
    throw pc::ProgramExit{0};
  } catch (const pc::ProgramExit&) {
  }
  EXPECT_EQ(board.read("USERS.LOK"), "0");
}

}  // namespace
}  // namespace korven
