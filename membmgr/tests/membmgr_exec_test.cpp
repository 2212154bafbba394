// The membmgr executable without a terminal: the pack chosen from the menu
// with keys on standard input.
#include <gtest/gtest.h>

#include "membmgr/tests/membmgr_test_board.h"
#include "testkit/exec.h"

namespace membmgr_test {
namespace {

class MembmgrExecutable : public MembmgrBoard {};

TEST_F(MembmgrExecutable, PacksFromTheMenu) {
  // Against 12-26-26 and a limit of 30 days, ZED (25 days) and ANNA (2 days) stay and OLD TIMER
  // goes, which gives the 2 kept and 66.7% below.
  const std::vector<User> users = {
      {"ZED", Date(26, 12, 1), 10, 1, {}, 1},
      {"OLD TIMER", Date(20, 1, 1), 10, 1, {}, 2},
      {"ANNA", Date(26, 12, 24), 10, 1, {}, 3},
  };
  board.write("DATA/USERS", Records(users));
  // P picks the pack and y answers its question; KORVEN_DRIVE_C makes the board's directory the
  // drive C: that the configuration's paths name.
  const testkit::ExecResult r = testkit::runExecutable(
      "membmgr", {}, board.dir(), "Py", {{"KORVEN_DRIVE_C", board.dir()}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Data("USERS"), Records({users[2], users[0]}));
  EXPECT_EQ(Data("USERS.IND"), IndexOf({"ANNA", "ZED"}));
  EXPECT_EQ(board.read("BAK/USERS.BAK"), Records({users[2], users[1], users[0]}));
  EXPECT_EQ(board.read("USERS.GON"),
            "OLD TIMER                       Purged on 12-26-26.  Last Logon: 01-01-20.\r\n");
  EXPECT_EQ(Data("USERGRAF.DAT"), "12-26-2026, 2 \r\n");
  EXPECT_NE(r.out.find("[Users Copied]"), std::string::npos) << r.out;
  // The screen's 0xF7 cell must reach standard output as this sign.
  EXPECT_NE(r.out.find("   2 ≈  66.7%"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("║OLD TIMER"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace membmgr_test
