// The membmgr executable's editor without a terminal: a name changed on the
// record screen, then the sort on the way out puts it in its place.
#include <gtest/gtest.h>

#include "membmgr/tests/membmgr_test_board.h"
#include "testkit/exec.h"

namespace membmgr_test {
namespace {

class RecordEditorExecutable : public MembmgrBoard {};

TEST_F(RecordEditorExecutable, RenamedUserIsSortedOnLeaving) {
  const User zed{"ZED", Date(26, 12, 1), 10, 1, {}, 1};
  const User anna{"ANNA", Date(26, 12, 24), 10, 1, {}, 3};
  board.write("DATA/USERS", Records({zed, anna}));
  // The start-up sorts (no USERS.IND): ANNA is record 1, the name field current.
  const std::string keys = "\r\x1b[1;5Fbob\r\x1b";
  const testkit::ExecResult r =
      testkit::runExecutable("membmgr", {"E"}, board.dir(), keys, {{"KORVEN_DRIVE_C", board.dir()}});
  ASSERT_EQ(r.status, 0) << r.err;
  User bob = anna;
  bob.name = "BOB";
  EXPECT_EQ(Data("USERS"), Records({bob, zed}));
  EXPECT_EQ(Data("USERS.IND"), IndexOf({"BOB", "ZED"}));
  EXPECT_NE(r.out.find("Creating USERS.IND ..."), std::string::npos) << r.out;
}

}  // namespace
}  // namespace membmgr_test
