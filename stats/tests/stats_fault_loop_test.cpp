// The statistics programs that change files, under the fault loop: whatever
// file operation fails, each file is old or new, the screen names it, and
// the run ends with status 1.
#include <gtest/gtest.h>

#include "membmgr/user_index.h"
#include "membmgr/user_record.h"
#include "stats/tests/history_test_files.h"
#include "testkit/fault_loop.h"

// Declared outside the namespaces: inside stats_test these would be different functions, and the
// programs' own would not be linked.
int run_fileveto(pc::Machine&, const std::vector<std::string>&);
int run_talyfeed(pc::Machine&, const std::vector<std::string>&);
int run_tallyfix(pc::Machine&, const std::vector<std::string>&);
int run_xferrnk(pc::Machine&, const std::vector<std::string>&);

namespace stats_test {
namespace {

// The stored word is the count less 32768 in 16 bits, so 0x8004 is 4 downloads and 0x8000 is none.
// The tests below that use this history name GAME.ZIP, which already has a record here.
const std::string kHistory =
    Joined({HistRecord("GAME     ZIP", 0x8004, 91, 12, 31), HistRecord("NOTES    TXT", 0x8000)});

// One rejected upload, so that USERS is old or new with nothing between.
TEST(StatsFaultLoop, Fileveto) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) {
    auto cfg = testkit::Board::standardConfig();
    for (int line : {52, 53, 54, 55, 56, 57, 58, 59, 104, 105, 106, 107, 108, 109}) cfg[line] = "1";
    b.config(cfg);
    korven::UserRecord alice;
    alice.SetUserName("ALICE");
    alice.SetUploadCount(5);
    alice.SetUploadKBytes(160);
    b.write("USERS", alice.Bytes());
    b.write("USERS.IND", korven::UserIndexEntry("ALICE", 1).Bytes());
    b.write("REJECT", "(U),ALICE,12-24-2026,19:05,GAME.ZIP,Z,60000,1000\r\n");
  };
  loop.program = run_fileveto;
  loop.keys = "{Enter}";
  loop.watched = {"USERS", "REJECT"};
  testkit::ExpectFaultLoopHolds(loop);
}

TEST(StatsFaultLoop, Talyfeed) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) {
    b.config(testkit::Board::standardConfig());
    b.write("FILEHIST.RND", kHistory);
    // The download line carries no date of its own; it takes 01-05-92 from the call line above, so
    // the order matters. The mark must stand in column 3, and the blank after GAME.ZIP ends the
    // name.
    b.write("CALLERS", TextLines({"JOHN DOE         1-05-92 @ 10:15  Node 2",
                                  "  \xDE  GAME.ZIP 120k"}));
  };
  loop.program = run_talyfeed;
  loop.keys = "1{Enter}";
  loop.watched = {"FILEHIST.RND"};
  testkit::ExpectFaultLoopHolds(loop);
}

TEST(StatsFaultLoop, Tallyfix) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) {
    b.config(testkit::Board::standardConfig());
    b.write("FILEHIST.RND", kHistory);
  };
  loop.program = run_tallyfix;
  // The name is typed in lower case and with a dot, while the record holds it as upper case padded
  // with blanks.
  loop.keys = "game.zip{Enter}N7{Enter}{Enter}{Enter}";
  loop.watched = {"FILEHIST.RND"};
  testkit::ExpectFaultLoopHolds(loop);
}

TEST(StatsFaultLoop, Xferrnk) {
  testkit::FaultLoop loop;
  loop.setUp = [](const testkit::Board& b) {
    b.config({{14, "7"}, {15, "1"}, {72, "XFER.LOG"}}, 117);
    b.write("XFER.LOG", TextLines({"(D),JOHN DOE,01-05-1992,10:15,GAME.ZIP,Z,120000,2400",
                                   "(U),JANE ROE,01-06-1992,10:20,NOTES.TXT,Z,5000,2400"}));
    // An earlier report gives the loop an old state to compare with; without it, a failed run
    // could only be told from a new report by the file being absent.
    b.write("XFERRNK.TXT", "the old report\r\n");
  };
  loop.program = run_xferrnk;
  loop.watched = {"XFERRNK.TXT"};
  testkit::ExpectFaultLoopHolds(loop);
}

}  // namespace
}  // namespace stats_test
