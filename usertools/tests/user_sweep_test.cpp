// The sweep that the batch tools share reads USERS ahead in blocks and reads
// a record again just before changing it: over several blocks and a torn
// last record it does what a record-by-record pass does, and a record a node
// writes after its block was read is judged and changed as the node left it.
#include "usertools/user_sweep.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testkit/board.h"
#include "usertools/tests/sweep_test_kit.h"

namespace {

using korven::UserRecord;
using sweep_test::User;

constexpr std::size_t kAccess = 124;
constexpr int kSysop = 255, kNewLevel = 9;

class UserSweep : public ::testing::Test {
 protected:
  UserSweep() : dos(pc::DosOptions{{{'C', board.dir()}}, board.dir()}) {}

  // Everyone but the SysOps moves to kNewLevel; the names taken are kept.
  int64_t Sweep(pc::RecordFile& users, const std::function<void(int64_t)>& onShow = {}) {
    shown.clear();
    return korven::RewriteUsers(
        users, users.count(), [](const UserRecord& u) { return u.AccessLevel() != kSysop; },
        [&](const UserRecord& u) {
          shown.push_back(u.UserName().substr(0, u.UserName().find(' ')));
          if (onShow) onShow(int64_t(shown.size()));
        },
        [](UserRecord& u) { u.SetAccessLevel(kNewLevel); });
  }

  testkit::Board board;
  pc::Dos dos;
  std::vector<std::string> shown;
};

// Records at both sides of each block boundary, SysOps (not taken), users
// at the new level already (taken, unchanged) and others (changed), then a
// torn last record: shared, held in memory and batched in blocks alike.
TEST_F(UserSweep, AcrossBlocksItDoesWhatAPassRecordByRecordDoes) {
  const int whole = 2 * korven::kSweepBlock + 2;
  std::vector<User> users;
  for (int n = 1; n <= whole + 1; ++n)
    users.push_back({"U" + std::to_string(n), n % 5 == 0 ? kSysop : n % 5 == 1 ? kNewLevel : 10});
  const std::string before = sweep_test::Users(users).substr(0, std::size_t(whole) * 512 + 300);
  std::string after = before;
  std::vector<std::string> taken;
  for (int n = 1; n <= whole + 1; ++n) {
    if (users[std::size_t(n - 1)].access == kSysop) continue;
    taken.push_back("U" + std::to_string(n));
    after[std::size_t(n - 1) * 512 + kAccess] = char(kNewLevel);
  }
  enum class Mode { Shared, Held, InBlocks };
  for (const Mode mode : {Mode::Shared, Mode::Held, Mode::InBlocks}) {
    SCOPED_TRACE(int(mode));
    board.write("USERS", before);
    {
      pc::RecordFile file(dos, "USERS", 512,
                          mode == Mode::Shared ? pc::Share::Shared : pc::Share::Exclusive);
      if (mode == Mode::Held) file.holdInMemory(pc::RecordFile::Writes::Batched);
      if (mode == Mode::InBlocks) file.batchInBlocks(korven::kSweepBlock);
      EXPECT_EQ(Sweep(file), int64_t(taken.size()));
      file.writeBack();
    }
    EXPECT_EQ(shown, taken);
    EXPECT_TRUE(board.read("USERS") == after);
  }
}

TEST_F(UserSweep, ARecordANodeWritesAfterItsBlockWasReadIsJudgedAsTheNodeLeftIt) {
  std::vector<User> users;
  for (int n = 1; n <= 6; ++n) users.push_back({"U" + std::to_string(n), 10});
  board.write("USERS", sweep_test::Users(users));
  pc::RecordFile file(dos, "USERS", 512, pc::Share::Shared);
  pc::RecordFile node(dos, "USERS", 512, pc::Share::Shared);
  std::string three = node.get(3), four = node.get(4), five = node.get(5);
  three[kAccess] = char(kSysop);  // no longer taken
  four[300] = 'N';                // the node's own change, which must stay
  five[kAccess] = char(kNewLevel);  // taken, and needs no change now
  const int64_t taken = Sweep(file, [&](int64_t shownSoFar) {
    if (shownSoFar != 2) return;
    node.put(3, three);
    node.put(4, four);
    node.put(5, five);
  });
  EXPECT_EQ(taken, 5);
  EXPECT_EQ(shown, (std::vector<std::string>{"U1", "U2", "U4", "U5", "U6"}));
  four[kAccess] = char(kNewLevel);
  EXPECT_EQ(node.get(3), three);
  EXPECT_EQ(node.get(4), four);
  EXPECT_EQ(node.get(5), five);
  EXPECT_EQ(uint8_t(node.get(6)[kAccess]), kNewLevel);
}

}  // namespace
