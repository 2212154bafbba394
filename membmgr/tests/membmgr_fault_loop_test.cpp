// MEMBMGR's pack and sort with each of their file operations failing in
// turn: every host file is as it was or as a whole run leaves it, the
// screen names the file, and the run ends with status 1.
#include <gtest/gtest.h>

#include "membmgr/tests/membmgr_test_board.h"
#include "testkit/fault_loop.h"

namespace membmgr_test {
namespace {

// Out of name order, two of them purged by a pack.
const std::vector<User> kUsers = {
    {"DAN", Date(26, 12, 20), 255, 1, {}, 4},
    {"AMY", Date(26, 11, 25), 10, 1, {}, 1},    // 31 days: purged
    {"CAT", Date(26, 12, 25), 10, 255, {}, 3},  // deleted: purged
    {"BOB", Date(26, 12, 20), 10, 1, {}, 2},
};

TEST(MembmgrFaults, ThePackLosesNothingWhateverFileOperationFails) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) {
    SetUpMembmgrBoard(b);
    b.write("DATA/USERS", Records(kUsers));
    b.write("DATA/USERS.IND", IndexOf({"DAN", "AMY", "CAT", "BOB"}));
    b.write("DATA/NEWUSERS.IND", IndexOf({"DAN"}));
    b.write("DATA/USERGRAF.DAT", "11-26-2026, 4 \r\n");
    b.write("BAK/USERS.BAK", "the last backup");
    b.write("USERS.GON", "an earlier purge\r\n");
  };
  loop.program = run_membmgr;
  loop.args = {"P"};
  loop.watched = {"DATA/USERS",        "DATA/USERS.IND", "DATA/NEWUSERS.IND", "DATA/USERGRAF.DAT",
                  "DATA/USERS.SRT",    "BAK/USERS.BAK",  "USERS.GON"};
  testkit::ExpectFaultLoopHolds(loop);
}

TEST(MembmgrFaults, TheEditorsSortLosesNothingWhateverFileOperationFails) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) {
    SetUpMembmgrBoard(b);
    b.write("DATA/USERS", Records(kUsers));
    b.write("DATA/NEWUSERS.IND", IndexOf({"AMY"}));
  };
  loop.program = run_membmgr;
  loop.args = {"E"};
  loop.keys = "{Esc}";
  loop.watched = {"DATA/USERS", "DATA/USERS.IND", "DATA/NEWUSERS.IND", "DATA/USERS.SRT"};
  testkit::ExpectFaultLoopHolds(loop);
}

}  // namespace
}  // namespace membmgr_test
